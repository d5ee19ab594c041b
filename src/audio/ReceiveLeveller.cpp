// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/ReceiveLeveller.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace quokka {
namespace {

// Evens out the loudness of received speech with a slowly moving gain. process() measures a
// frame's power, judges it as speech against a tracked noise floor, and lets only speech update
// the mean power and peak from which the target gain follows. startTransmission() clears this
// state between transmissions, or seeds it with what learnt() returned for the same talker
// earlier; TalkerLevels keeps those results by talker.
constexpr double kFullScale = 32768.0;
constexpr double kSilentDb = -120.0;
constexpr double kPeakFallDb = 0.05; // per speech frame: 2.5 dB a second of talking

double dbOfPower(double power)
{
    // The limit of 1e-12 is itself -120 dB, so the result has no jump there.
    return power > 1e-12 ? 10.0 * std::log10(power) : kSilentDb;
}

double gainOf(double db)
{
    return std::pow(10.0, db / 20.0);
}

} // namespace

ReceiveLeveller::ReceiveLeveller(Tuning tuning) : tuning_(tuning)
{
    tuning_.averagedFrames = std::max(tuning_.averagedFrames, 1);
    startTransmission();
}

void ReceiveLeveller::startTransmission(const std::optional<Learnt>& talker)
{
    gainDb_ = 0.0;
    gain_ = 1.0;
    haveFloor_ = false;
    noiseFloorDb_ = kSilentDb;
    speechFrames_ = 0;
    meanPower_ = 0.0;
    peakDb_ = kSilentDb;
    lastWasSpeech_ = false;
    lastIn_ = 0.0;
    lastOut_ = 0.0;
    if (talker) {
        gainDb_ = std::clamp(talker->gainDb, -tuning_.mostCutDb, tuning_.mostBoostDb);
        gain_ = gainOf(gainDb_);
        meanPower_ = talker->meanPower;
        peakDb_ = talker->peakDb;
        // Half a window of weight: the new transmission's own speech soon outweighs the old, so a
        // talker who moved closer to the microphone is followed at the usual pace.
        speechFrames_ = std::max(tuning_.averagedFrames / 2, tuning_.framesBeforeMoving);
    }
}

// Too little speech gives no result, but a seeded transmission starts with the count already high
// enough and can return one at once.
std::optional<ReceiveLeveller::Learnt> ReceiveLeveller::learnt() const
{
    if (speechFrames_ < tuning_.averagedFrames / 2)
        return std::nullopt;
    return Learnt{gainDb_, meanPower_, peakDb_};
}

void ReceiveLeveller::process(std::span<const std::int16_t> in, std::span<std::int16_t> out)
{
    if (in.empty())
        return;
    double energy = 0.0;
    int peak = 0;
    for (const std::int16_t sample : in) {
        const double x = sample / kFullScale;
        // A first-order high-pass: a constant offset in the samples dies away in y and does not
        // count as loudness.
        const double y = x - lastIn_ + 0.995 * lastOut_;
        lastIn_ = x;
        lastOut_ = y;
        energy += y * y;
        peak = std::max(peak, std::abs(int(sample)));
    }
    const double power = energy / double(in.size());
    const double levelDb = dbOfPower(power);

    // Speech is judged against the floor as it stood before this frame; the first frame of a
    // transmission only sets the floor.
    lastWasSpeech_ = haveFloor_ && levelDb > tuning_.speechFloorDbfs &&
                     levelDb > noiseFloorDb_ + tuning_.speechAboveNoiseDb;
    // The floor drops at once to a quieter frame but climbs by at most noiseRiseDb per frame, so
    // talking lifts it only slowly.
    if (!haveFloor_ || levelDb < noiseFloorDb_)
        noiseFloorDb_ = std::max(levelDb, kSilentDb);
    else
        noiseFloorDb_ = std::min(noiseFloorDb_ + tuning_.noiseRiseDb, levelDb);
    haveFloor_ = true;

    // Without speech the target is the present gain, so pauses leave it where it is.
    double target = gainDb_;
    if (lastWasSpeech_) {
        ++speechFrames_;
        // A plain average until the window is full, then each new frame weighs one part in
        // averagedFrames.
        const int n = std::min(speechFrames_, tuning_.averagedFrames);
        meanPower_ += (power - meanPower_) / double(n);
        peakDb_ = std::max(20.0 * std::log10(std::max(peak, 1) / kFullScale), peakDb_ - kPeakFallDb);
        if (speechFrames_ >= tuning_.framesBeforeMoving) {
            // With a target of -20 dBFS and a mean of -30, this asks for 10 dB, limits permitting;
            // a peak of -5 under a ceiling of -1 then allows only 4.
            target = std::clamp(tuning_.targetDbfs - dbOfPower(meanPower_), -tuning_.mostCutDb, tuning_.mostBoostDb);
            // Headroom limits a boost; it never forces a cut on its own.
            target = std::min(target, std::max(0.0, tuning_.peakCeilingDbfs - peakDb_));
        }
    }
    const double nextDb = gainDb_ + std::clamp(target - gainDb_, -tuning_.stepDb, tuning_.stepDb);
    const double from = gain_;
    const double to = nextDb == gainDb_ ? gain_ : gainOf(nextDb);
    gainDb_ = nextDb;
    gain_ = to;

    if (from == 1.0 && to == 1.0) {
        std::copy(in.begin(), in.end(), out.begin());
        return;
    }
    const double step = (to - from) / double(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        // The last sample gets exactly the new gain, where the next frame's ramp starts, so the
        // gain does not jump between frames.
        const double g = from + step * double(i + 1);
        out[i] = std::int16_t(std::clamp(std::lround(in[i] * g), -32768L, 32767L));
    }
}

std::optional<ReceiveLeveller::Learnt> TalkerLevels::find(std::uint64_t talker) const
{
    for (const Entry& entry : entries_) {
        if (entry.lastUse != 0 && entry.talker == talker)
            return entry.learnt;
    }
    return std::nullopt;
}

void TalkerLevels::remember(std::uint64_t talker, const ReceiveLeveller::Learnt& learnt)
{
    // A lastUse of 0 marks a free slot, so free slots are taken first, then the talker remembered
    // longest ago; find() does not refresh an entry.
    Entry* slot = &entries_.front();
    for (Entry& entry : entries_) {
        if (entry.lastUse != 0 && entry.talker == talker) {
            slot = &entry;
            break;
        }
        if (entry.lastUse < slot->lastUse)
            slot = &entry;
    }
    *slot = Entry{talker, ++uses_, learnt};
}

} // namespace quokka
