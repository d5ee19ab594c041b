// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/SteadyClock.h"

#include <QString>

namespace quokka {

// A received transmission that ended (its end frame arrived).
struct TransmissionEnd {
    QString call;
    QString room;          // `currentRoom` at the end
    double startTime = 0;  // wall-clock seconds since the epoch, for display
    Millis elapsedMs = 0;  // its length on the monotonic clock
};

// What the receive thread reports. Called on that thread; an implementation hands each report to
// the GUI thread itself.
class ReceiveEvents {
public:
    virtual ~ReceiveEvents() = default;

    // The sound output could not be opened; nothing was sent.
    virtual void audioOutputFailed(const QString& error) = 0;
    // A new session id: someone started talking.
    virtual void newTalker(const QString& call) = 0;
    virtual void transmissionEnded(const TransmissionEnd& end) = 0;
    // A PING from the master (the keep-alive's stamp).
    virtual void pingReceived() = 0;
    // REFU with its reason byte (-1 when missing); the session has stopped itself.
    virtual void refused(int reason) = 0;
};

} // namespace quokka
