// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "transmit/MicrophoneCheck.h"

#include <QTimer>
#include <QWidget>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace quokka {

class Texts;

// The TX Ctrl page's microphone check: a button that records a few seconds and plays them back as
// the room would hear them (MicrophoneCheck), a meter of the input as captured and one of it as it
// would be sent, and a line saying what happens. The window only starts the check and follows it.
class MicrophoneCheckPanel : public QWidget {
    Q_OBJECT
public:
    struct Context {
        const Texts& texts;
        // Why no check may start now, for the operator; empty when one may.
        std::function<QString()> refusal;
        // The devices and cleaning stages to check with: what the pages show now, saved or not.
        std::function<MicrophoneCheck::Request()> request;
    };

    explicit MicrophoneCheckPanel(Context context, QWidget* parent = nullptr);
    ~MicrophoneCheckPanel() override;

    // The button: a check starts unless one runs or `refusal` says why not.
    void start();
    // A check that runs ends at once, its devices let go (the link is about to take them).
    void cancel();

    const MicrophoneCheck& check() const { return check_; }
    QPushButton* startButton() const { return button_; }
    QProgressBar* rawMeter() const { return raw_; }
    QProgressBar* processedMeter() const { return processed_; }
    QLabel* status() const { return status_; }

private:
    void follow();
    void show(MicrophoneCheck::Phase phase);

    Context context_;
    MicrophoneCheck check_;
    QPushButton* button_;
    QProgressBar* raw_;
    QProgressBar* processed_;
    QLabel* status_;
    QTimer timer_;
    MicrophoneCheck::Phase shown_ = MicrophoneCheck::Phase::Idle;
};

} // namespace quokka
