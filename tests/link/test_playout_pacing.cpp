// SPDX-License-Identifier: GPL-3.0-or-later
// The receive thread's turns against sound outputs whose clocks run apart from ours, on a clock
// the test drives: a talker on our clock speaks for an hour, the turns come when the jitter
// buffer says, and a simulated device plays what they write on a clock of its own. The turns
// follow the device: it neither fills up nor runs dry, and every turn comes once, 20 ms after the
// last give or take the millisecond that keeps it in step.
#include "audio/LevelMeter.h"
#include "audio/PcmSink.h"
#include "link/ActivityState.h"
#include "link/PlayoutPacer.h"
#include "link/RxVoice.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <vector>

using namespace quokka;

namespace {

struct DeviceCase {
    const char* name;
    double rate;  // the device's clock against ours: 1.0005 runs 500 ppm fast
    long period;  // samples it takes at once, and by which the room it reports grows
    long buffer;  // what it holds at most
};

// A sound output with a buffer of its case's size that, once written to, plays
// continuously at its own rate; the room it reports grows a period at a time. It runs dry when it
// has played past what it was given, and starts again at the next write.
class SimulatedOutput final : public PcmSink {
public:
    explicit SimulatedOutput(const DeviceCase& c) : case_(c) {}

    void advanceTo(Millis now) { now_ = now; }

    bool write(std::span<const std::int16_t> samples) override
    {
        catchUp();
        if (!running_) {
            running_ = true;
            startedAt_ = now_;
            written_ = 0;
        }
        written_ += long(samples.size());
        const long fill = written_ - periodsPlayed();
        mostFill_ = std::max(mostFill_, fill);
        if (fill > case_.buffer)
            ++overfilled_; // a real write would have waited for the device
        return true;
    }
    std::uint64_t underflows() const override
    {
        const_cast<SimulatedOutput*>(this)->catchUp();
        return underflows_;
    }
    std::optional<long> room() const override
    {
        const_cast<SimulatedOutput*>(this)->catchUp();
        const long fill = running_ ? written_ - periodsPlayed() : 0;
        leastFill_ = running_ ? std::min(leastFill_, fill) : leastFill_;
        return case_.buffer - fill;
    }
    void stop() override {}

    long mostFill() const { return mostFill_; }
    long leastFill() const { return leastFill_; }
    int overfilled() const { return overfilled_; }

private:
    double played() const { return double(now_ - startedAt_) * 8.0 * case_.rate; }
    long periodsPlayed() const { return std::min(written_, long(played() / double(case_.period)) * case_.period); }
    void catchUp()
    {
        if (running_ && played() > double(written_)) {
            running_ = false;
            ++underflows_;
        }
    }

    DeviceCase case_;
    Millis now_ = 0;
    bool running_ = false;
    Millis startedAt_ = 0;
    long written_ = 0;
    std::uint64_t underflows_ = 0;
    long mostFill_ = 0;
    mutable long leastFill_ = 1L << 30;
    int overfilled_ = 0;
};

class QuietEvents final : public ReceiveEvents {
public:
    void audioOutputFailed(const QString&) override {}
    void newTalker(const QString&) override { ++talkers; }
    void transmissionEnded(const TransmissionEnd&) override { ++ended; }
    void pingReceived() override {}
    void refused(int) override {}
    int talkers = 0;
    int ended = 0;
};

// Frame k of an hour's talk: 1.1 s spoken, 0.4 s of pause, so the buffer has quiet frames to give
// up when the device plays slower than the talker speaks.
std::array<char, Datagrams::kPayloadSize> payloadOf(int k)
{
    std::array<char, Datagrams::kPayloadSize> payload{};
    if (k % 75 < 55) {
        for (int i = 0; i < Datagrams::kSamplesPerFrame; ++i) {
            const auto sample = std::uint16_t(std::int16_t(((k * 131 + i * 37) % 8000) - 4000));
            payload[std::size_t(2 * i)] = char(sample & 0xff);
            payload[std::size_t(2 * i + 1)] = char(sample >> 8);
        }
    }
    return payload;
}

const DeviceCase kDevices[] = {
    // 80 ms of buffer, as PortAudio asks of the sound server; three periods of a card's own.
    {"onOurClock", 1.0, 80, 640},
    {"fiveHundredPpmFast", 1.0005, 80, 640},
    {"fiveHundredPpmSlow", 0.9995, 80, 640},
    {"fiveHundredPpmFastInFiftyMillisecondPeriods", 1.0005, 400, 1200},
    {"fiveHundredPpmSlowInFiftyMillisecondPeriods", 0.9995, 400, 1200},
};

class PlayoutPacing : public ::testing::TestWithParam<DeviceCase> {};

} // namespace

TEST_P(PlayoutPacing, AnHourOfTurnsKeepsTheDeviceFilledAndEveryTurnInStep)
{
    SimulatedOutput device(GetParam());
    ActivityState activity;
    LevelMeter meter;
    std::atomic<bool> muted{false};
    QuietEvents events;
    RxVoice voice({activity, meter, muted, events, {}, {}, false, 20, {}}, device);
    voice.begin();

    constexpr int kFrames = 50 * 3600; // an hour
    const DpcmField call = {' ', 'E', 'A', '1', 'D', 'R', 'F', ' '};
    const auto arrive = [&](int k, bool end, const std::array<char, Datagrams::kPayloadSize>& payload, Millis at) {
        InboundDatagram frame;
        frame.kind = InboundKind::Voice;
        frame.callField = call.data();
        frame.counter = std::uint16_t(k);
        frame.frameType = end ? Datagrams::kEndType : Datagrams::kVoiceType;
        frame.sessionId = 7;
        frame.audio = std::span<const char>(payload.data(), payload.size());
        device.advanceTo(at);
        voice.handle(frame, at);
    };

    // Arrivals every 20 ms on our clock, a few milliseconds off their beat; turns when due.
    std::vector<Millis> turns;
    turns.reserve(kFrames + 100);
    std::uint64_t underflowsAfterStart = 0;
    double mostDelayMs = 0;
    int k = 0;
    Millis now = 0;
    for (;;) {
        const Millis arrival = 5 + Millis(k) * 20 + Millis((k * 7) % 5);
        const auto turn = voice.nextTurnAt();
        if (k <= kFrames && (!turn || arrival <= *turn)) {
            now = arrival;
            arrive(k, k == kFrames, payloadOf(k), now);
            ++k;
            continue;
        }
        if (!turn)
            break;
        now = *turn;
        device.advanceTo(now);
        const std::uint64_t before = device.underflows();
        ASSERT_TRUE(voice.playTurn(now));
        if (!turns.empty() && device.underflows() != before)
            ++underflowsAfterStart;
        turns.push_back(now);
        if (turns.size() > 3000) // past the first minute
            mostDelayMs = std::max(mostDelayMs, voice.buffer().quality().delayMs);
    }

    ASSERT_EQ(events.ended, 1);
    const JitterBuffer::Counts& counts = voice.buffer().counts();
    EXPECT_EQ(counts.missedTurns, 0) << "no turn came so late that it was given up";
    EXPECT_EQ(counts.late, 0) << "no frame came after its turn";
    int moved = 0;
    for (std::size_t i = 1; i < turns.size(); ++i) {
        const Millis interval = turns[i] - turns[i - 1];
        ASSERT_GE(interval, 19) << "turn " << i << " doubled";
        ASSERT_LE(interval, 21) << "turn " << i << " skipped";
        moved += interval != 20;
    }
    // A device's fill neither creeps up until writes wait nor down until it runs dry: it stays
    // within the tolerance, a period and the turn's own frame of where the lead put it.
    EXPECT_EQ(underflowsAfterStart, 0u);
    EXPECT_EQ(device.overfilled(), 0);
    EXPECT_LE(device.mostFill() - device.leastFill(),
              2 * PlayoutPacer::kToleranceSamples + GetParam().period + 2 * Datagrams::kSamplesPerFrame);
    // The drift is taken up a millisecond at a time: 0.5 ms a second needs 1800 moves an hour.
    const double driftMs = std::abs(GetParam().rate - 1.0) * 3600.0 * 1000.0;
    EXPECT_GE(moved, int(driftMs * 0.9));
    EXPECT_LE(moved, int(driftMs * 1.1) + 10);
    // And the buffer's delay stays where the link needs it: what a slow device cannot play in time
    // is given up in the pauses, what a fast one asks beyond the talk is stretched.
    EXPECT_LE(mostDelayMs, 100.0);
    std::printf("[ pacing   ] %s: %d turns, %d moved, fill %ld..%ld samples, delay up to %.0f ms, %d skipped, %d stretched\n",
                GetParam().name, int(turns.size()), moved, device.leastFill(), device.mostFill(), mostDelayMs, counts.skipped,
                counts.stretched);
}

INSTANTIATE_TEST_SUITE_P(Link, PlayoutPacing, ::testing::ValuesIn(kDevices),
                         [](const auto& info) { return std::string(info.param.name); });
