// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/LossConcealment.h"
#include "base/SteadyClock.h"
#include "link/DelayTarget.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace quokka {

// Received voice put back in order and played on the playback clock, not as datagrams arrive.
// Frames are placed by the session id and the frame counter of their DPCM header; a copy of one
// already held is dropped, and so is a frame whose turn has passed. A frame missing at its turn is
// concealed in its place, so the frames around it keep their spacing. Each transmission starts
// after the delay the link has needed so far; the delay grows by a frame at once when a frame came
// too late and comes down a frame at a time by skipping a quiet frame. The end of a transmission
// is played out whole before the end frame's turn comes.
//
// A sender whose counter does not move (the same number on frames that differ) is played in the
// order its frames arrive.
//
// No clock of its own and no locks: the receive thread gives the time with every call.
class JitterBuffer {
public:
    static constexpr int kFrame = 160;
    static constexpr int kFrameMs = 20;
    using Samples = std::span<const std::int16_t>;

    struct Tuning {
        DelayTarget::Tuning delay;
        int giveUpFrames = 25;        // nothing at all for this long: the transmission is over
        int quietLevel = 300;         // mean absolute sample of a frame that may be skipped
        double slackMs = 4.0;         // around the target, where the delay is left alone
    };

    enum class Verdict { Taken, Duplicate, Late, Stale };
    struct Arrival {
        Verdict verdict = Verdict::Taken;
        bool newTalker = false;   // another session id than the last one
        bool ended = false;       // the transmission's end frame, the first time it arrives
        bool cutShort = false;    // the transmission that played had no end and gave way to this one
    };

    enum class Kind { Voice, Concealed, Silence, End };
    struct Pulled {
        Kind kind = Kind::Silence;
        bool first = false;                 // the transmission's first turn
        bool endWithSilence = false;        // End: the end frame carried its 320 bytes
        bool gaveUp = false;                // nothing came for `giveUpFrames` and no end: this was its last turn
        Samples samples;
        Millis arrivedAt = 0;               // Voice: when the frame came
    };

    // What one transmission went through, for the transmission log and the benchmarks.
    struct Counts {
        int received = 0;    // distinct voice frames that came
        int played = 0;
        int late = 0;        // came after their turn
        int duplicates = 0;
        int concealed = 0;   // turns with no frame (lost or late)
        int skipped = 0;     // quiet frames skipped to bring the delay down
        int stretched = 0;   // turns added to raise the delay
        int missedTurns = 0; // turns the thread woke too late for
    };

    struct Quality {
        double jitterMs = 0;
        double lossPercent = 0; // of the last (or current) transmission's frames, not played
        double delayMs = 0;
    };

    JitterBuffer() : JitterBuffer(Tuning{}) {}
    explicit JitterBuffer(Tuning tuning);

    // A voice frame (`samples` null when its payload was not whole) or an end frame.
    Arrival push(std::uint8_t session, std::uint16_t counter, bool endFrame, const std::int16_t* samples, Millis now);

    // When the next turn is due; none while nothing is to be played.
    std::optional<Millis> nextTurnAt() const;
    // The turn due now: the next 20 ms to play, or the end of the transmission.
    Pulled pull(Millis now);
    // The sound device's clock runs apart from ours: the turns of the transmission playing move by
    // `byMs` (negative: earlier), and with them the delay the buffer measures. A delay that a
    // faster device wears down is raised before frames can come after their turns: the repetition
    // goes in half the slack below the target, where a skip would not take it out again.
    void moveTurns(Millis byMs);

    Quality quality() const;
    const Counts& counts() const { return last_; }   // the transmission that played last
    double targetMs() const { return target_.targetMs(); }

private:
    static constexpr int kSlots = 64; // 1.28 s

    struct Slot {
        std::int64_t seq = -1;
        bool played = false;
        Millis arrivedAt = 0;
        std::array<std::int16_t, kFrame> samples{};
    };

    struct Transmission {
        bool open = false;
        std::uint8_t session = 0;
        std::array<Slot, kSlots> held;
        bool started = false;
        bool haveFrames = false;
        std::int64_t lowest = 0, highest = 0;
        std::int64_t head = 0;
        std::int64_t endSeq = -1;
        bool endWhole = false;
        Millis firstArrival = 0;
        Millis turnAt = 0;          // the head's turn
        double baseline = 0;        // earliest arrival less its place in the sequence
        bool haveBaseline = false;
        double startDelayMs = 0;
        // The counter as a 64-bit number; a counter that does not move is replaced by arrival order.
        std::uint16_t lastCounter = 0;
        std::int64_t lastSeq = -1;
        bool numbered = true;
        std::array<std::int16_t, kFrame> lastPayload{};
        int missingInARow = 0;
        bool deviceAhead = false;   // the turns were last moved earlier: the device plays faster
        Counts counts;
    };

    struct Closed {
        std::uint8_t session = 0;
        Millis at = 0;
        bool valid = false;
    };

    Transmission* find(std::uint8_t session);
    void open(Transmission& t, std::uint8_t session, Millis now);
    void close(Transmission& t, Millis now, bool remember);
    std::int64_t sequenceOf(Transmission& t, std::uint16_t counter, bool endFrame, const std::int16_t* samples);
    double delayAt(const Transmission& t, Millis instant) const;
    void promoteNext();
    Pulled conceal(Transmission& t);

    Tuning tuning_;
    DelayTarget target_;
    LossConcealment concealment_;
    Transmission current_;
    Transmission next_;
    Closed closed_;
    std::uint8_t lastSession_ = 0;
    // A transmission given up on in a silence: what came after is played, never what came before.
    std::uint8_t abandonedSession_ = 0;
    bool haveAbandoned_ = false;
    std::int64_t abandonedHead_ = 0;
    std::uint16_t abandonedCounter_ = 0;
    std::int64_t abandonedSeq_ = 0;
    bool abandonedNumbered_ = true;
    Millis lastPull_ = 0;
    double delayMs_ = 0;
    Counts last_;
    std::array<std::int16_t, kFrame> out_{};
};

} // namespace quokka
