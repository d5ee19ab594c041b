// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/StatusClock.h"

#include <QObject>
#include <QTimer>
#include <functional>

namespace quokka {

class StatusBar;
class Texts;
class TransmitBar;

// updateClock: every second, the reception count-up or time-out count-down on the transmit bar,
// the two clocks on the status bar, and the hooks that run each second (the APRS beacon trigger).
class StatusClockDriver : public QObject {
    Q_OBJECT
public:
    struct Inputs {
        std::function<ActivityStatus()> status; // the applied activity state
        std::function<int()> timeout;         // the time-out shown on the settings page (seconds)
        std::function<QString()> location;    // the `location` setting
    };

    StatusClockDriver(StatusBar& statusBar, TransmitBar& transmitBar, const Texts& texts, Inputs inputs,
                      QObject* parent = nullptr);

    void start();
    void stop();
    // One run; public so tests can step it.
    void updateClock();

signals:
    // The transmit time-out ran out: release the transmission.
    void timeUp();
    void secondPassed();

private:
    StatusBar& statusBar_;
    TransmitBar& transmitBar_;
    const Texts& texts_;
    Inputs inputs_;
    StatusClock clock_;
    QTimer timer_;
};

} // namespace quokka
