// SPDX-License-Identifier: GPL-3.0-or-later
// Paced capture against simulated sound inputs on a clock the test drives: however a device hands
// its samples over (whole periods, late bursts, a clock of its own that runs fast or slow), frames
// are taken 20 ms apart and the device buffer never overflows.
#include "transmit/PacedInput.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

using namespace quokka;
using namespace std::chrono;

namespace {

using TimePoint = SendPacer::TimePoint;

// Every sleep overshoots by `oversleep`, as a busy machine's scheduler makes it.
class ManualClock final : public PacingClock {
public:
    explicit ManualClock(microseconds oversleep = {}) : oversleep_(oversleep) {}
    TimePoint now() override { return now_; }
    void sleepUntil(TimePoint when) override { now_ = std::max(now_, when + oversleep_); }
    void advanceTo(TimePoint when) { now_ = std::max(now_, when); }

private:
    microseconds oversleep_;
    TimePoint now_{};
};

struct DeviceCase {
    const char* name;
    long period;         // samples handed over at once
    double rate;         // the device's clock against ours: 1.0005 runs 500 ppm fast, five times a poor sound card
    microseconds spread; // each hand-over up to this much late, drawn from a fixed sequence
    microseconds oversleep{};
};

// A sound input with a buffer of `kBuffer` samples that receives `period` samples every
// period/8000 s of its own clock, each hand-over a little late by the case's spread. A read takes
// what is there and, when that is not enough, waits on the clock for the next hand-overs.
class SimulatedDevice final : public PcmSource {
public:
    static constexpr long kBuffer = 1120;

    SimulatedDevice(const DeviceCase& c, ManualClock& clock) : case_(c), clock_(clock) {}

    bool read(std::span<std::int16_t> samples) override
    {
        deliverUntil(clock_.now());
        while (waiting_ < long(samples.size())) {
            clock_.advanceTo(nextHandOver());
            deliverUntil(clock_.now());
        }
        waiting_ -= long(samples.size());
        return true;
    }
    std::optional<long> available() const override
    {
        const_cast<SimulatedDevice*>(this)->deliverUntil(clock_.now());
        return waiting_;
    }
    void stop() override {}

    long lost() const { return lost_; }
    long mostWaiting() const { return mostWaiting_; }

private:
    TimePoint nextHandOver() const
    {
        const double seconds = double(handOvers_ + 1) * double(case_.period) / 8000.0 / case_.rate;
        // A fixed pseudo-random sequence: the same run every time.
        const std::uint32_t draw = (std::uint32_t(handOvers_ + 1) * 2654435761u) >> 8;
        const auto late = case_.spread * double(draw % 1000) / 1000.0;
        return TimePoint{} + duration_cast<nanoseconds>(duration<double>(seconds)) + duration_cast<nanoseconds>(late);
    }
    void deliverUntil(TimePoint now)
    {
        while (nextHandOver() <= now) {
            ++handOvers_;
            waiting_ += case_.period;
            if (waiting_ > kBuffer) {
                lost_ += waiting_ - kBuffer;
                waiting_ = kBuffer;
            }
            mostWaiting_ = std::max(mostWaiting_, waiting_);
        }
    }

    DeviceCase case_;
    ManualClock& clock_;
    long handOvers_ = 0;
    long waiting_ = 0;
    long lost_ = 0;
    long mostWaiting_ = 0;
};

const DeviceCase kDevices[] = {
    {"oneFramePeriods", 160, 1.0, microseconds(0)},
    {"oneFramePeriodsHandedOverLate", 160, 1.0, microseconds(15000)},
    {"sevenFramePeriods", 1120 - 160, 1.0, microseconds(0)},
    {"fiftyMillisecondBurstsArrivingUnevenly", 400, 1.0, microseconds(30000)},
    {"aDeviceClockRunningFast", 400, 1.0005, microseconds(10000)},
    {"aDeviceClockRunningSlow", 400, 0.9995, microseconds(10000)},
    {"aThreadThatAlwaysWakesLate", 160, 1.0, microseconds(5000), microseconds(1500)},
};

class PacedCapture : public ::testing::TestWithParam<DeviceCase> {};

} // namespace

TEST_P(PacedCapture, FramesAreTakenTwentyMillisecondsApartAndNoSampleIsLost)
{
    ManualClock clock(GetParam().oversleep);
    SimulatedDevice device(GetParam(), clock);
    PacedInput input(device, clock);
    std::array<std::int16_t, 160> frame{};

    constexpr int kFrames = 50 * 600; // ten minutes
    std::vector<TimePoint> taken;
    taken.reserve(kFrames);
    for (int i = 0; i < kFrames; ++i) {
        ASSERT_TRUE(input.read(frame));
        taken.push_back(clock.now());
    }

    // The first two seconds find the schedule; after them at most one interval in a hundred may
    // stray more than a millisecond from 20 ms (each is a step the schedule takes late).
    int strays = 0;
    for (std::size_t i = 101; i < taken.size(); ++i) {
        const auto interval = duration_cast<microseconds>(taken[i] - taken[i - 1]);
        EXPECT_GE(interval, microseconds(19000)) << "frame " << i; // never a burst
        if (interval > microseconds(21000))
            ++strays;
    }
    EXPECT_LE(strays, kFrames / 100);
    EXPECT_EQ(device.lost(), 0);
    // Frames do not pile up in the device: what waits stays within the longest hand-over and its
    // lateness, plus the two frames the schedule keeps in hand.
    const long lateness = long(GetParam().spread.count()) * 8 / 1000;
    EXPECT_LE(device.mostWaiting(), GetParam().period + lateness + 3 * 160);
}

INSTANTIATE_TEST_SUITE_P(Transmit, PacedCapture, ::testing::ValuesIn(kDevices),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// An input that cannot tell what it holds.
class SilentSource final : public PcmSource {
public:
    explicit SilentSource(ManualClock& clock) : clock_(clock) {}
    bool read(std::span<std::int16_t>) override
    {
        clock_.advanceTo(clock_.now() + milliseconds(3));
        return true;
    }
    void stop() override {}

private:
    ManualClock& clock_;
};

} // namespace

TEST(PacedCaptureOfAnUnknownInput, IsReadAsItComes)
{
    ManualClock clock;
    SilentSource source(clock);
    PacedInput input(source, clock);
    std::array<std::int16_t, 160> frame{};
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(input.read(frame));
    EXPECT_EQ(clock.now(), TimePoint{} + milliseconds(30));
}
