// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/ActivityState.h"

#include <QDateTime>
#include <QString>

namespace quokka {

class Texts;

// The one-second status clock: counts the seconds of a reception up and the transmit time-out down.
// A direct change between receiving and transmitting continues the count; only idle resets it.
class StatusClock {
public:
    struct Tick {
        QString timerText;   // "000", "012", "059", "-05"
        bool alarm = false;  // 30 seconds or less left: the timer shows red
        bool timeUp = false; // the time-out ran out: the transmission is to be released
    };

    // `status` is the applied activity state; `timeout` the
    // time-out shown on the settings page, capped at 300 s.
    Tick update(ActivityStatus status, int timeout);

    int activeSeconds() const { return activeSeconds_; }

    // The two clock labels.
    static QString localClockText(const QDateTime& local, const QString& location, const Texts& texts);
    static QString utcClockText(const QDateTime& utc, const Texts& texts);

private:
    int activeSeconds_ = 0;
};

} // namespace quokka
