// SPDX-License-Identifier: GPL-3.0-or-later
// The microphone check's own loop with inputs and outputs in memory: what it plays back, and
// what the operator is told when a device cannot be opened or stops on the way. (The check
// against a real sound server is in tests/app/test_transmit_app.cpp.)
#include "transmit/MicrophoneCheck.h"

#include "support/QtApp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <vector>

using namespace quokka;
using namespace std::chrono_literals;

namespace {

using Samples = std::vector<std::int16_t>;

// Hands out `samples`, then fails (or repeats silence when `endless`).
class MemoryInput final : public PcmSource {
public:
    // With `endless` false the input breaks off after its last sample; with it true the input
    // never fails.
    MemoryInput(Samples samples, bool endless) : samples_(std::move(samples)), endless_(endless) {}
    bool read(std::span<std::int16_t> out) override
    {
        for (auto& x : out) {
            // Running out in the middle of a block fails the whole read, even though the front of
            // `out` has been filled by then.
            if (at_ >= samples_.size() && !endless_)
                return false;
            x = at_ < samples_.size() ? samples_[at_] : 0;
            ++at_;
        }
        return true;
    }
    void stop() override {}

private:
    Samples samples_;
    bool endless_;
    std::size_t at_ = 0;
};

// Shared between the test and the output that the check owns. The output keeps only a reference,
// so this must outlive the check.
struct Played {
    std::mutex lock;
    Samples samples;
    bool finished = false; // stopped (played out) rather than discarded
};

class MemoryOutput final : public PcmSink {
public:
    explicit MemoryOutput(Played& played) : played_(played) {}
    bool write(std::span<const std::int16_t> samples) override
    {
        std::lock_guard lock(played_.lock);
        played_.samples.insert(played_.samples.end(), samples.begin(), samples.end());
        return true;
    }
    std::uint64_t underflows() const override { return 0; }
    void stop() override
    {
        std::lock_guard lock(played_.lock);
        played_.finished = true;
    }
    // Leaves `finished` false, which is how a test tells playback cut short from playback that ran
    // to its end.
    void discard() override {}

private:
    Played& played_;
};

// A 440 Hz tone at 8000 samples a second that swells and fades like syllables. It is computed, not
// random, so two calls give the same samples.
Samples speech(std::size_t n)
{
    Samples s(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Half a sine over 2400 samples (0.3 s): 0 at i = 0, full at i = 1200, near 0 again at
        // 2399, then the next syllable starts.
        const double syllable = std::sin(3.14159265358979 * double(i % 2400) / 2400.0);
        s[i] = std::int16_t(6000 * syllable * std::sin(2 * 3.14159265358979 * 440 * double(i) / 8000));
    }
    return s;
}

MicrophoneCheck::Request request(const Samples& spoken, bool endless, Played& played, TransmitStages stages)
{
    MicrophoneCheck::Request r;
    // `spoken` is copied into the opener because it runs after this function has returned.
    // `played` is captured by reference, since the test reads the result from it.
    r.input.opener = [spoken, endless](QString*) { return std::make_unique<MemoryInput>(spoken, endless); };
    r.openOutput = [&played](QString*) { return std::make_unique<MemoryOutput>(played); };
    r.stages = stages;
    r.length = 1s;
    return r;
}

// False when the check is still running after ten seconds, so a hang fails the test instead of
// blocking it.
bool waitUntilOver(const MicrophoneCheck& check)
{
    return quokka::test::waitFor([&] { return !check.running(); }, 10000);
}

} // namespace

TEST(MicrophoneCheck, PlaysBackWhatWasRecordedThroughTheStagesAskedFor)
{
    // 8000 samples are exactly the one second that request() asks for, so the recording can be
    // compared sample by sample.
    const Samples spoken = speech(8000);
    for (const bool cleaned : {false, true}) {
        SCOPED_TRACE(cleaned ? "every stage on" : "every stage off");
        // Declared before the check and so destroyed after it, as the output refers to it.
        Played played;
        MicrophoneCheck check;
        // The input is endless so that a read going past sample 8000 gets silence and not a
        // failure.
        ASSERT_TRUE(check.start(request(spoken, true, played, {cleaned, cleaned, cleaned})));
        ASSERT_TRUE(waitUntilOver(check));
        EXPECT_EQ(check.phase(), MicrophoneCheck::Phase::Done);
        std::lock_guard lock(played.lock);
        EXPECT_TRUE(played.finished) << "played out to the end";
        ASSERT_EQ(played.samples.size(), spoken.size()) << "one second recorded, one second played";
        if (cleaned)
            EXPECT_NE(played.samples, spoken);
        else
            EXPECT_EQ(played.samples, spoken) << "nothing on: the input as it came";
    }
}

TEST(MicrophoneCheck, ADeviceThatFailsEndsTheCheckWithTheSystemsText)
{
    // In the second case 4000 samples are only half of the second asked for, so the input fails
    // midway. Its error is empty because read() has no way to pass a text on, unlike the openers.
    const struct {
        const char* what;
        bool inputOpens, inputEndless, outputOpens;
        const char* error;
    } cases[] = {
        {"input cannot be opened", false, true, true, "no such input"},
        {"input stops delivering", true, false, true, ""},
        {"output cannot be opened", true, true, false, "no such output"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Played played;
        MicrophoneCheck::Request r = request(speech(4000), c.inputEndless, played, {});
        if (!c.inputOpens)
            r.input.opener = [](QString* error) { *error = QStringLiteral("no such input"); return std::unique_ptr<PcmSource>(); };
        if (!c.outputOpens)
            r.openOutput = [](QString* error) { *error = QStringLiteral("no such output"); return std::unique_ptr<PcmSink>(); };
        MicrophoneCheck check;
        // start() succeeds even when a device will not open; the failure shows only later, in
        // phase() and error().
        ASSERT_TRUE(check.start(std::move(r)));
        ASSERT_TRUE(waitUntilOver(check));
        EXPECT_EQ(check.phase(), MicrophoneCheck::Phase::Failed);
        EXPECT_EQ(check.error(), QString::fromLatin1(c.error));
        // The meter must fall back to zero, also after the case that recorded half a second before
        // failing.
        EXPECT_EQ(check.rawMeter().value(), 0);
        std::lock_guard lock(played.lock);
        EXPECT_TRUE(played.samples.empty()) << "nothing half-recorded is played";
    }
}
