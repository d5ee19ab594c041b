// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QWidget;

namespace quokka {

class PushToTalk;

// Every key released in the main window goes to `ctrlPress`, which toggles push-to-talk on the
// Control key when the `key_ptt` setting asks for it. Each release is seen once (at the window,
// not again at every widget it passes through) and the key still reaches the focused field.
class CtrlKeyPtt : public QObject {
    Q_OBJECT
public:
    CtrlKeyPtt(QWidget& window, PushToTalk& ptt, QObject* parent = nullptr);
    ~CtrlKeyPtt() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    PushToTalk& ptt_;
};

} // namespace quokka
