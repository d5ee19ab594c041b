// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/SteadyClock.h"

#include <QString>

namespace quokka {

class Texts;

// How received voice fared on the link: the spread of arrival times, the share of a transmission's
// frames that had to be concealed, and the delay the jitter buffer ran at.
struct LinkQuality {
    double jitterMs = 0;
    double lossPercent = 0;
    double delayMs = 0;
};

// How an operator reads it: green, amber or red.
enum class QualityLevel { Good, Fair, Poor };
inline QualityLevel levelOf(const LinkQuality& q)
{
    if (q.lossPercent <= 1.0 && q.delayMs <= 80.0)
        return QualityLevel::Good;
    if (q.lossPercent <= 5.0 && q.delayMs <= 250.0)
        return QualityLevel::Fair;
    return QualityLevel::Poor;
}

// The figures as the operator reads them (the text `LINK_QUALITY`).
QString linkQualityText(const Texts& texts, const LinkQuality& q);

// A received transmission that ended (its end frame arrived).
struct TransmissionEnd {
    QString call;
    QString room;          // `currentRoom` at the end
    double startTime = 0;  // wall-clock seconds since the epoch, for display
    Millis elapsedMs = 0;  // its length on the monotonic clock
    LinkQuality quality;   // of this transmission, as far as it had been played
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
    // Once a second while voice plays, and at each transmission's end.
    virtual void linkQuality(const LinkQuality&) {}
    // The sound output failed while playing and is being opened again; then it is back.
    virtual void audioOutputLost() {}
    virtual void audioOutputBack() {}
    // A PING from the master (the keep-alive's stamp).
    virtual void pingReceived() = 0;
    // REFU with its reason byte (-1 when missing); the session has stopped itself.
    virtual void refused(int reason) = 0;
};

} // namespace quokka
