// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// Declares a bar that displays what its setters are given and reports button presses as signals,
// keeping no transmit or mute logic of its own. The accessors hand out child widgets that the bar
// still owns.
class QLabel;
class QProgressBar;
class QPushButton;

namespace quokka {

class AppPaths;

// The level meter, the transmit button, the timer and the mute button.
class TransmitBar : public QWidget {
    Q_OBJECT
public:
    TransmitBar(const AppPaths& paths, const QString& ownCallsign, QWidget* parent = nullptr);

    struct ButtonLook {
        QString caption;
        QString background; // colour name
        QString text;       // colour name while enabled
        // Colour name for the caption while the button is disabled.
        QString disabledText;
        bool enabled = false;
    };
    // Replaces the whole look at once; a default ButtonLook would leave the button disabled.
    void setTransmitLook(const ButtonLook& look);

    void setLevel(int level);
    void setTimer(const QString& text, bool alarm);
    void setMuted(bool muted);

    QPushButton* transmitButton() const { return transmitButton_; }
    QPushButton* muteButton() const { return muteButton_; }
    QProgressBar* levelMeter() const { return meter_; }
    QLabel* timerLabel() const { return timerLabel_; }

signals:
    void transmitClicked();
    void muteClicked();

private:
    // Held by reference and read at each setMuted, so it must outlive the bar.
    const AppPaths& paths_;
    QProgressBar* meter_;
    QLabel* timerLabel_;
    QPushButton* transmitButton_;
    QPushButton* muteButton_;
};

} // namespace quokka
