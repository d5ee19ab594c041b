// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace quokka {

// Brings each talker's voice to one loudness on its way to the speaker, so that a station that
// speaks softly and one that shouts are heard alike. The gain follows the talker's loudness over
// the last seconds of speech, never single syllables, and moves by a small bound per 20 ms, so
// nothing pumps. It moves only on frames that are speech (well above the transmission's own
// noise floor and above an absolute floor): in pauses, noise and silence it holds, so a pause is
// never raised while the talker is quiet. A boost stops where the talker's peaks would clip.
//
// One per receive thread. A transmission of a station not heard lately is learnt afresh from unity
// (`startTransmission`), so a loud station after a quiet one is never blasted; a station heard
// before starts where its last transmission left off (`Learnt`, kept by `TalkerLevels`), so its
// first words are already at the common loudness. Nothing is allocated per frame.
class ReceiveLeveller {
public:
    // What a transmission taught of its talker: enough to start the next one where it ended.
    struct Learnt {
        double gainDb = 0.0;
        double meanPower = 0.0;
        double peakDb = 0.0;
    };

    struct Tuning {
        double targetDbfs = -20.0;         // the loudness of speech (RMS while talking) it aims at
        double mostBoostDb = 15.0;
        double mostCutDb = 15.0;
        double stepDb = 0.25;              // most the gain moves in one 20 ms frame
        double speechFloorDbfs = -50.0;    // quieter frames are never taken for speech
        double speechAboveNoiseDb = 10.0;  // speech stands this far above the noise floor
        double noiseRiseDb = 0.1;          // per frame: how fast the floor follows rising noise
        int averagedFrames = 100;          // the loudness is the mean of this many speech frames (2 s)
        int framesBeforeMoving = 5;        // speech heard before the gain first moves (a click is not a talker)
        double peakCeilingDbfs = -1.0;     // a boost never takes the talker's peaks above this
    };

    ReceiveLeveller() : ReceiveLeveller(Tuning{}) {}
    explicit ReceiveLeveller(Tuning tuning);

    // A new transmission: unity gain, nothing learnt of the talker or the noise; or, for a talker
    // heard before, that talker's gain, loudness and peaks (the noise is learnt afresh).
    void startTransmission(const std::optional<Learnt>& talker = std::nullopt);

    // What this transmission has taught of its talker; none before a second of speech, too little
    // to carry over.
    std::optional<Learnt> learnt() const;

    // One frame (20 ms of 8 kHz mono): `out` (at least as long as `in`) gets `in` at the gain,
    // which ramps across the frame from the last frame's value to this one's. At unity gain the
    // samples pass bit for bit.
    void process(std::span<const std::int16_t> in, std::span<std::int16_t> out);

    double gainDb() const { return gainDb_; }
    // The last frame processed was taken for speech.
    bool lastWasSpeech() const { return lastWasSpeech_; }

private:
    Tuning tuning_;
    double gainDb_ = 0.0;
    double gain_ = 1.0;
    bool haveFloor_ = false;
    double noiseFloorDb_ = 0.0;
    int speechFrames_ = 0;
    double meanPower_ = 0.0;   // of speech frames, full scale = 1
    double peakDb_ = -120.0;   // the talker's recent peaks
    bool lastWasSpeech_ = false;
    // The measuring path's DC blocker: an offset is neither loudness nor speech.
    double lastIn_ = 0.0;
    double lastOut_ = 0.0;
};

// The last talkers' `Learnt`, by a key of the caller's (the talker's callsign field): a fixed
// table, the longest unheard talker giving way, so nothing is allocated on the receive thread.
class TalkerLevels {
public:
    static constexpr std::size_t kRemembered = 64;

    std::optional<ReceiveLeveller::Learnt> find(std::uint64_t talker) const;
    void remember(std::uint64_t talker, const ReceiveLeveller::Learnt& learnt);

private:
    struct Entry {
        std::uint64_t talker = 0;
        std::uint64_t lastUse = 0;   // 0: free
        ReceiveLeveller::Learnt learnt{};
    };
    std::array<Entry, kRemembered> entries_{};
    std::uint64_t uses_ = 0;
};

} // namespace quokka
