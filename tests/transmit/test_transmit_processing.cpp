// SPDX-License-Identifier: GPL-3.0-or-later
// The cleaning of captured voice on known signals: each stage does its one job (the high-pass
// takes mains hum and leaves the voice band, the noise suppression takes a steady hiss, the gain
// control lifts a quiet talker), every stage off leaves the samples untouched, and the switches
// take effect between two frames of a running capture.
#include "transmit/ProcessedInput.h"
#include "transmit/TransmitProcessor.h"

#include <gtest/gtest.h>
#include <cmath>
#include <random>
#include <vector>

using namespace quokka;

namespace {

constexpr int kRate = 8000;
constexpr int kFrame = 160;
constexpr double kPi = 3.14159265358979;

std::vector<std::int16_t> tone(double seconds, double hz, double amplitude)
{
    std::vector<std::int16_t> samples(std::size_t(seconds * kRate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::int16_t(amplitude * std::sin(2 * kPi * hz * double(i) / kRate));
    return samples;
}

std::vector<std::int16_t> hiss(double seconds, double rms)
{
    std::mt19937 random(3);
    std::normal_distribution<double> white(0, rms);
    std::vector<std::int16_t> samples(std::size_t(seconds * kRate));
    for (auto& s : samples)
        s = std::int16_t(std::clamp(white(random), -32768.0, 32767.0));
    return samples;
}

std::vector<std::int16_t> processed(std::vector<std::int16_t> samples, TransmitStages stages)
{
    TransmitProcessor processor(stages);
    for (std::size_t at = 0; at + kFrame <= samples.size(); at += kFrame)
        processor.process(std::span<std::int16_t>(samples.data() + at, kFrame));
    return samples;
}

// The level of the last second, in dB relative to full scale.
double lastSecondDb(const std::vector<std::int16_t>& samples)
{
    double sum = 0;
    for (std::size_t i = samples.size() - kRate; i < samples.size(); ++i)
        sum += double(samples[i]) * samples[i];
    return 10 * std::log10(sum / kRate / (32768.0 * 32768.0) + 1e-12);
}

struct StageCase {
    const char* name;
    TransmitStages stages;
    std::vector<std::int16_t> (*signal)();
    double leastChangeDb; // the output's level against the input's, last second
    double mostChangeDb;
};

const StageCase kStages[] = {
    {"highPassTakesMainsHum", {true, false, false}, [] { return tone(3, 50, 3000); }, -100, -8},
    {"highPassLeavesTheVoiceBand", {true, false, false}, [] { return tone(3, 1000, 3000); }, -1, 1},
    {"noiseSuppressionTakesASteadyHiss", {false, true, false}, [] { return hiss(4, 300); }, -100, -10},
    {"gainControlLiftsAQuietTalker", {false, false, true}, [] { return tone(6, 440, 300); }, 6, 40},
};

class Stage : public ::testing::TestWithParam<StageCase> {};

} // namespace

TEST_P(Stage, DoesItsOneJob)
{
    const StageCase& c = GetParam();
    const std::vector<std::int16_t> in = c.signal();
    const double change = lastSecondDb(processed(in, c.stages)) - lastSecondDb(in);
    EXPECT_GE(change, c.leastChangeDb);
    EXPECT_LE(change, c.mostChangeDb);
}

INSTANTIATE_TEST_SUITE_P(Transmit, Stage, ::testing::ValuesIn(kStages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TransmitProcessing, EveryStageOffLeavesTheSamplesAsCaptured)
{
    const std::vector<std::int16_t> in = hiss(1, 3000);
    EXPECT_EQ(processed(in, {false, false, false}), in);
}

namespace {

// Mains hum, forever, one frame per read.
class HumSource final : public PcmSource {
public:
    bool read(std::span<std::int16_t> samples) override
    {
        for (auto& s : samples)
            s = std::int16_t(3000 * std::sin(2 * kPi * 50 * double(at_++) / kRate));
        return true;
    }
    void stop() override {}

private:
    long at_ = 0;
};

double levelOf(std::span<const std::int16_t> frame)
{
    double sum = 0;
    for (const auto s : frame)
        sum += double(s) * s;
    return std::sqrt(sum / double(frame.size()));
}

} // namespace

TEST(TransmitProcessing, SwitchesTakeEffectBetweenTwoFramesOfARunningCapture)
{
    HumSource hum;
    auto stages = std::make_shared<TransmitStageSwitch>();
    stages->set({false, false, false});
    std::unique_ptr<TransmitProcessor> processor;
    ProcessedInput input(hum, stages, processor);
    std::array<std::int16_t, kFrame> frame{};
    const auto levelAfter = [&](int frames) {
        for (int i = 0; i < frames; ++i)
            EXPECT_TRUE(input.read(frame));
        return levelOf(frame);
    };
    const double raw = levelAfter(25);
    EXPECT_NEAR(raw, 3000 / std::sqrt(2.0), 50);

    stages->set({true, false, false}); // what a Save does
    EXPECT_LT(levelAfter(50), raw / 2.5);

    stages->set({false, false, false});
    EXPECT_NEAR(levelAfter(1), raw, 50) << "off again: the frames as captured";
}

TEST(TransmitProcessing, WithoutSwitchesTheFramesComeAsCaptured)
{
    HumSource hum, same;
    std::unique_ptr<TransmitProcessor> processor;
    ProcessedInput input(hum, nullptr, processor);
    std::array<std::int16_t, kFrame> frame{}, expected{};
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(input.read(frame));
        same.read(expected);
        EXPECT_EQ(frame, expected);
    }
}

TEST(TransmitProcessing, VoxJudgesTheCleanedLevelBeforeTheGainControl)
{
    // A quiet talker: the gain control lifts what is sent, but VOX sees the level before it, so a
    // threshold set for the microphone means the same with the gain on or off.
    std::vector<std::int16_t> quiet = tone(6, 440, 300);
    std::unique_ptr<TransmitProcessor> processor;
    auto stages = std::make_shared<TransmitStageSwitch>();
    stages->set({true, false, true});
    class Replay final : public PcmSource {
    public:
        explicit Replay(const std::vector<std::int16_t>& samples) : samples_(samples) {}
        bool read(std::span<std::int16_t> out) override
        {
            std::copy_n(samples_.begin() + long(at_), out.size(), out.begin());
            at_ = (at_ + out.size()) % (samples_.size() - out.size());
            return true;
        }
        void stop() override {}

    private:
        const std::vector<std::int16_t>& samples_;
        std::size_t at_ = 0;
    } replay(quiet);
    ProcessedInput input(replay, stages, processor);
    std::array<std::int16_t, kFrame> frame{};
    for (int i = 0; i < 250; ++i)
        ASSERT_TRUE(input.read(frame));
    EXPECT_GT(levelOf(frame), 2 * 300 / std::sqrt(2.0)) << "what is sent is lifted";
    EXPECT_NEAR(input.voxLevel(), 300 / std::sqrt(2.0), 20) << "what VOX judges is not";

    stages->set({false, false, false});
    ASSERT_TRUE(input.read(frame));
    EXPECT_EQ(input.voxLevel(), int(levelOf(frame))) << "nothing processes it: the level as read";
}
