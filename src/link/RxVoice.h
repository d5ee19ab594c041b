// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/Datagrams.h"
#include "link/ReceiveEvents.h"
#include "link/ReceiveHooks.h"
#include "base/SteadyClock.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>

namespace quokka {

class ActivityState;
class LevelMeter;
class PcmSink;

// The voice half of the receive loop: one received DPCM frame at a time, on the receive thread.
// Notices a new talker by the session id, the end of a transmission by the frame type, and plays,
// stamps, records and meters every payload of exactly 320 bytes. Nothing is allocated per frame;
// the talker's callsign is decoded only when its field changes.
class RxVoice {
public:
    struct Context {
        ActivityState& activity;
        LevelMeter& meter;
        const std::atomic<bool>& muted;    // the mute switch
        ReceiveEvents& events;
        ReceiveHooks hooks;
        std::function<QString()> room;     // `currentRoom`
        bool beep = false;                 // the `beep` setting
        // Silence put ahead of each transmission (and after the device ran dry) so that a late
        // datagram is absorbed instead of heard as a gap; 0 turns it off.
        int cushionMs = 60;
    };

    RxVoice(Context context, PcmSink& sink);

    // At the worker's start, before LOGIN: no session seen yet, the transmission clock at now.
    void begin();
    // One "DPCM" datagram with a whole header, while the client is not transmitting.
    void handle(const InboundDatagram& frame);

    std::uint8_t lastSessionId() const { return lastSessionId_; }

private:
    void updateTalker(const char* callField);
    void play(std::span<const std::int16_t> samples);
    void startClock();

    Context context_;
    PcmSink& sink_;
    std::uint8_t lastSessionId_ = 0;
    DpcmField lastCallField_{};
    bool haveCallField_ = false;
    QString hisCall_;
    double startTime_ = 0;   // wall clock, for display
    Millis startedMs_ = 0;   // monotonic, for the length
    bool cushionDue_ = false;
    std::uint64_t underflowsSeen_ = 0;
    std::array<std::int16_t, Datagrams::kSamplesPerFrame> samples_{};
};

} // namespace quokka
