// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/ReceiveLeveller.h"
#include "audio/SpeechLike.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace quokka;
using quokka::test::SpeechLike;

namespace {

using Samples = std::vector<std::int16_t>;
constexpr std::size_t kFrame = 160;

struct Levelled {
    Samples out;
    std::vector<double> gainDb; // after each frame
};

Levelled level(ReceiveLeveller& leveller, const Samples& in)
{
    Levelled result{Samples(in.size()), {}};
    for (std::size_t at = 0; at + kFrame <= in.size(); at += kFrame) {
        leveller.process(std::span(in).subspan(at, kFrame), std::span(result.out).subspan(at, kFrame));
        result.gainDb.push_back(leveller.gainDb());
    }
    return result;
}

Levelled level(const Samples& in)
{
    ReceiveLeveller leveller;
    return level(leveller, in);
}

Samples noise(double seconds, double dbfs, unsigned seed = 3)
{
    std::mt19937 random(seed);
    std::normal_distribution<double> white(0.0, 32768.0 * std::pow(10.0, dbfs / 20));
    Samples s(std::size_t(seconds * 8000));
    for (auto& x : s)
        x = std::int16_t(std::clamp(std::lround(white(random)), -32768L, 32767L));
    return s;
}

Samples tone(double seconds, double dbfsRms)
{
    Samples s(std::size_t(seconds * 8000));
    const double amplitude = 32768.0 * std::pow(10.0, dbfsRms / 20) * std::sqrt(2.0);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = std::int16_t(std::lround(amplitude * std::sin(2 * 3.14159265358979 * 500 * double(i) / 8000)));
    return s;
}

} // namespace

TEST(ReceiveLeveller, BringsEachTalkerToTheTarget)
{
    const ReceiveLeveller::Tuning tuning;
    for (const double talker : {-33.0, -26.0, -20.0, -14.0, -8.0}) {
        SCOPED_TRACE(talker);
        const SpeechLike speech = SpeechLike::make(10, talker, 5, talker - 30);
        const Levelled levelled = level(speech.samples);
        // Settled: from the fourth second on, the talker is heard at the target.
        const double heard = SpeechLike::talkingLevelDbfs(levelled.out, speech.talking, 150);
        EXPECT_NEAR(heard, tuning.targetDbfs, 2.0);
        EXPECT_NEAR(SpeechLike::talkingLevelDbfs(speech.samples, speech.talking, 150), talker, 0.5) << "the input as made";
    }
}

TEST(ReceiveLeveller, SilenceNoiseAndSteadyTonesPassUntouched)
{
    const struct {
        const char* what;
        Samples in;
    } cases[] = {
        {"digital silence", Samples(8000 * 5, 0)},
        {"hiss at -65 dBFS", noise(5, -65)},
        {"hiss at -40 dBFS", noise(5, -40)},
        {"a carrier's hum at -30 dBFS", tone(5, -30)},
    };
    for (const auto& c : cases) {
        const Levelled levelled = level(c.in);
        EXPECT_EQ(levelled.out, c.in) << c.what;
        EXPECT_EQ(levelled.gainDb.back(), 0.0) << c.what;
    }
}

TEST(ReceiveLeveller, PauseHoldsTheGainAndIsNotRaised)
{
    // A quiet talker over a -60 dBFS hiss, then four seconds of the hiss alone, then the talker again.
    const SpeechLike before = SpeechLike::make(6, -32, 7, -60);
    const Samples pause = noise(4, -60, 9);
    Samples in = before.samples;
    in.insert(in.end(), pause.begin(), pause.end());
    const SpeechLike after = SpeechLike::make(2, -32, 8, -60);
    in.insert(in.end(), after.samples.begin(), after.samples.end());

    const Levelled levelled = level(in);
    const std::size_t pauseStart = before.samples.size() / kFrame;
    const std::size_t pauseEnd = pauseStart + pause.size() / kFrame;
    const double held = levelled.gainDb[pauseStart - 1];
    EXPECT_GT(held, 8.0) << "the quiet talker was raised";
    for (std::size_t f = pauseStart; f < pauseEnd; ++f)
        ASSERT_EQ(levelled.gainDb[f], held) << "frame " << f - pauseStart << " of the pause";
    // The hiss of the pause comes out at the held gain, no louder.
    double inEnergy = 0, outEnergy = 0;
    for (std::size_t i = pauseStart * kFrame + kFrame; i < pauseEnd * kFrame; ++i) {
        inEnergy += double(in[i]) * in[i];
        outEnergy += double(levelled.out[i]) * levelled.out[i];
    }
    EXPECT_NEAR(10 * std::log10(outEnergy / inEnergy), held, 0.1);
}

TEST(ReceiveLeveller, GainMovesAtMostOneStepPerFrame)
{
    // Talkers that change abruptly: soft, very loud, soft again, with pauses between.
    Samples in;
    for (const double talker : {-40.0, -4.0, -40.0, -4.0}) {
        const SpeechLike part = SpeechLike::make(3, talker, unsigned(10 - talker), -70);
        in.insert(in.end(), part.samples.begin(), part.samples.end());
    }
    const ReceiveLeveller::Tuning tuning;
    const Levelled levelled = level(in);
    double previous = 0, most = 0;
    for (const double gain : levelled.gainDb) {
        most = std::max(most, std::abs(gain - previous));
        previous = gain;
    }
    EXPECT_LE(most, tuning.stepDb + 1e-9);
    EXPECT_GT(most, 0.0);
    for (const double gain : levelled.gainDb) {
        EXPECT_LE(gain, tuning.mostBoostDb + 1e-9);
        EXPECT_GE(gain, -tuning.mostCutDb - 1e-9);
    }
    // Within a frame the gain ramps: no sample jumps by more than the step allows.
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (std::abs(in[i]) < 200 || std::abs(levelled.out[i]) >= 32767)
            continue;
        const double frameGain = levelled.gainDb[i / kFrame];
        const double before = i >= kFrame ? levelled.gainDb[i / kFrame - 1] : 0.0;
        const double sampleGain = 20 * std::log10(double(levelled.out[i]) / in[i]);
        ASSERT_GE(sampleGain, std::min(before, frameGain) - 0.1) << i;
        ASSERT_LE(sampleGain, std::max(before, frameGain) + 0.1) << i;
    }
}

TEST(ReceiveLeveller, NewTransmissionStartsFresh)
{
    ReceiveLeveller leveller;
    const SpeechLike quiet = SpeechLike::make(6, -33, 11);
    level(leveller, quiet.samples);
    ASSERT_GT(leveller.gainDb(), 8.0);

    // A loud station takes the floor: with the quiet one's gain it would clip from its first word.
    const SpeechLike loud = SpeechLike::make(2, -10, 12);
    // Its first syllable, after the tenth of a second of silence the signal opens with.
    const Samples firstFrames(loud.samples.begin() + 800, loud.samples.begin() + long(800 + 4 * kFrame));
    for (const bool fresh : {true, false}) {
        ReceiveLeveller copy = leveller;
        if (fresh)
            copy.startTransmission();
        const Levelled levelled = level(copy, firstFrames);
        if (fresh) {
            EXPECT_EQ(levelled.out, firstFrames) << "nothing learnt yet: played as received";
            EXPECT_EQ(copy.gainDb(), 0.0);
        } else {
            EXPECT_NE(levelled.out, firstFrames) << "the case shows what a fresh start prevents";
        }
    }
}

TEST(ReceiveLeveller, ATalkerHeardBeforeStartsAtItsOwnGain)
{
    const SpeechLike quiet = SpeechLike::make(6, -33, 11);
    ReceiveLeveller leveller;
    level(leveller, quiet.samples);
    const std::optional<ReceiveLeveller::Learnt> learnt = leveller.learnt();
    ASSERT_TRUE(learnt.has_value());
    ASSERT_GT(learnt->gainDb, 8.0);

    // Its next transmission: the first syllable is played at the gain the last one ended on.
    const SpeechLike again = SpeechLike::make(2, -33, 13);
    leveller.startTransmission(learnt);
    const Levelled opening = level(leveller, again.samples);
    EXPECT_NEAR(opening.gainDb.front(), learnt->gainDb, 0.3);

    // A talker who comes back much louder is brought down at the usual pace, never clipped for
    // long: within a second of speech the gain is well on its way down.
    const SpeechLike louder = SpeechLike::make(3, -13, 14);
    leveller.startTransmission(learnt);
    const Levelled followed = level(leveller, louder.samples);
    EXPECT_LT(followed.gainDb.back(), learnt->gainDb - 6.0);

    // A transmission too short to learn from teaches nothing.
    leveller.startTransmission();
    level(leveller, Samples(quiet.samples.begin(), quiet.samples.begin() + 8000));
    EXPECT_FALSE(leveller.learnt().has_value());
}

TEST(TalkerLevels, RemembersTheLastTalkersAndForgetsTheLongestUnheard)
{
    TalkerLevels talkers;
    for (std::uint64_t t = 1; t <= TalkerLevels::kRemembered; ++t)
        talkers.remember(t, {double(t), 0.0, 0.0});
    talkers.remember(1, {-5.0, 0.0, 0.0}); // heard again: kept, and now the latest
    talkers.remember(1000, {7.0, 0.0, 0.0}); // the table is full: talker 2 gives way
    EXPECT_EQ(talkers.find(1)->gainDb, -5.0);
    EXPECT_FALSE(talkers.find(2).has_value());
    EXPECT_EQ(talkers.find(3)->gainDb, 3.0);
    EXPECT_EQ(talkers.find(1000)->gainDb, 7.0);
    EXPECT_FALSE(talkers.find(999).has_value());
}
