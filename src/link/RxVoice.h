// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/ReceiveLeveller.h"
#include "link/Datagrams.h"
#include "link/JitterBuffer.h"
#include "link/PlayoutPacer.h"
#include "link/ReceiveEvents.h"
#include "link/ReceiveHooks.h"
#include "base/SteadyClock.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

namespace quokka {

class ActivityState;
class LevelMeter;
class PcmSink;

// The voice half of the receive loop, on the receive thread. `handle` takes each DPCM frame as it
// arrives: notices a new talker by the session id and the end of a transmission by the frame
// type, stamps and meters every payload of exactly 320 bytes, and hands the frame to the jitter
// buffer. `playTurn` plays, records and ends transmissions on the playback clock, one 20 ms turn at
// a time, when `nextTurnAt` says; the turns follow the sound device's clock (PlayoutPacer) when
// the device tells how much room it has. With the levelling switch on, voice is played and
// recorded levelled (ReceiveLeveller; a station heard before starts at its own gain), the end beep
// at its own level. Nothing is allocated per frame; the talker's callsign is decoded only when its
// field changes.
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
        // Silence laid ahead of each transmission's first turn: what the device holds so that the
        // next turn, 20 ms later, finds it still playing.
        int leadMs = 20;
        JitterBuffer::Tuning jitter{};
        const std::atomic<bool>* levelling = nullptr; // the `rx_level` switch; none: played as received
    };

    RxVoice(Context context, PcmSink& sink);

    // At the worker's start, before LOGIN: no session seen yet, the transmission clock at now.
    void begin();
    // One "DPCM" datagram with a whole header, while the client is not transmitting.
    void handle(const InboundDatagram& frame, Millis now = steadyNowMs());

    // When the next 20 ms are to be played; none while nothing is to be played.
    std::optional<Millis> nextTurnAt() const { return buffer_.nextTurnAt(); }
    // Plays the turn due at `now`. False when the device failed.
    bool playTurn(Millis now = steadyNowMs());

    // What is due without a datagram or a turn: the log of a transmission given up on, once no
    // more of it came. Called by the receive loop at every wake-up.
    void tick();
    // The session ends: a transmission given up on, or one still being heard, is logged now.
    void finish();

    // Another sound output from now on (the last one went away, or is open again); the next turn
    // written to it lays the lead first.
    void setSink(PcmSink& sink);

    std::uint8_t lastSessionId() const { return lastSessionId_; }
    const JitterBuffer& buffer() const { return buffer_; }

private:
    void updateTalker(const char* callField);
    bool write(std::span<const std::int16_t> samples);
    void record(std::span<const std::int16_t> samples);
    void startClock();
    std::span<const std::int16_t> levelled(const JitterBuffer::Pulled& turn);
    void keepWhatTheLevellerLearnt();
    void reportPendingEnd();
    // The transmission being heard, as the log takes it, `elapsedMs` long.
    TransmissionEnd transmissionEnd(Millis elapsedMs) const;
    // The same, ended where its last frame came (one without an end frame).
    TransmissionEnd endAsItStood() const;

    Context context_;
    PcmSink* sink_;
    JitterBuffer buffer_;
    PlayoutPacer pacer_;
    std::uint8_t lastSessionId_ = 0;
    DpcmField lastCallField_{};
    bool haveCallField_ = false;
    QString hisCall_;
    double startTime_ = 0;   // wall clock, for display
    Millis startedMs_ = 0;   // monotonic, for the length
    std::uint64_t underflowsSeen_ = 0;
    bool leadDue_ = false;
    int turnsSinceReport_ = 0;
    std::array<std::int16_t, Datagrams::kSamplesPerFrame> samples_{};
    ReceiveLeveller leveller_;
    TalkerLevels talkerLevels_;
    std::uint64_t talkerKey_ = 0;         // of the last callsign field that arrived
    std::uint64_t playingTalkerKey_ = 0;  // of the transmission being played
    // A transmission whose end frame never came, given up on after half a second of nothing: it
    // is logged once no more of it came for a while, or when another talker starts; if the rest
    // comes first, it goes on and its own end logs it, once. One that another talker cuts short
    // before it is given up on is logged at once.
    std::optional<TransmissionEnd> pendingEnd_;
    Millis pendingEndDue_ = 0;      // steady clock
    bool heardTalker_ = false;      // a new talker was announced in this session
    bool transmissionOpen_ = false; // announced, and neither ended, given up on nor logged yet
    Millis lastVoiceAtMs_ = 0;      // steady clock: the last voice frame taken
    std::array<std::int16_t, Datagrams::kSamplesPerFrame> levelled_{};
    std::array<char, Datagrams::kPayloadSize> recorded_{};
};

} // namespace quokka
