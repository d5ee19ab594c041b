// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/FileAudioDevice.h"
#include "audio/PaStream.h"
#include "audio/AudioDevices.h"

#include <gtest/gtest.h>
#include <atomic>
#include <numeric>
#include <thread>

using namespace quokka;

namespace {

// Plays and captures 16-bit samples through PaStream while a FileAudioDevice stands in for the
// sound hardware, then compares what came out with what went in. Each test builds that device and
// requires ok() before it opens a stream. Output is checked by writing ramps, whose samples climb
// by 37, and reading them back with played(); input is expected to be all zeros. Starts 5 and 11
// give ramps from -32763 and -32757 that share no value, so swapped or repeated blocks would show.
std::vector<std::int16_t> ramp(std::size_t n, int start)
{
    std::vector<std::int16_t> samples(n);
    for (std::size_t i = 0; i < n; ++i)
        samples[i] = std::int16_t((int(i) * 37 + start) % 65536 - 32768);
    return samples;
}

std::optional<int> numberOfDefaultOutput()
{
    for (const QString& entry : listAudioDevices(false)) {
        // Everything after the first colon is compared, so a name with further colons stays whole
        // and cannot match by its last part.
        if (entry.section(':', 1).trimmed() == QLatin1String("default"))
            return deviceNumber(entry);
    }
    return std::nullopt;
}

} // namespace

TEST(PaStream, PlaysEverySampleWrittenByDefaultAndByNumber)
{
    test::FileAudioDevice device;
    ASSERT_TRUE(device.ok());
    const std::optional<int> number = numberOfDefaultOutput();
    ASSERT_TRUE(number.has_value()) << qPrintable(listAudioDevices(false).join(", "));

    for (const std::optional<int> choice : {std::optional<int>{}, number}) {
        device.useOutput(choice ? QStringLiteral("by-number.raw") : QStringLiteral("default.raw"));
        const auto first = ramp(320, 5);
        const auto second = ramp(960, 11);
        {
            // The stream lives only in this block, so it is destroyed before played() is read.
            QString error;
            auto stream = quokka::PaStream::openOutput(choice, &error);
            ASSERT_TRUE(stream) << qPrintable(error);
            EXPECT_TRUE(stream->write(first));
            EXPECT_TRUE(stream->write(second));
        }
        auto expected = first;
        expected.insert(expected.end(), second.begin(), second.end());
        EXPECT_EQ(device.played(), expected);
    }
}

TEST(PaStream, UnknownDeviceNumberIsAnErrorWithPortAudiosText)
{
    test::FileAudioDevice device;
    ASSERT_TRUE(device.ok());
    QString error;
    EXPECT_EQ(quokka::PaStream::openOutput(9999, &error), nullptr);
    EXPECT_FALSE(error.isEmpty());
    // Cleared so that the text of the first failure cannot satisfy the second check.
    error.clear();
    EXPECT_EQ(quokka::PaStream::openInput(-1, &error), nullptr);
    EXPECT_FALSE(error.isEmpty());
}

TEST(PaStream, ReadsWholeFramesFromTheInput)
{
    test::FileAudioDevice device;
    ASSERT_TRUE(device.ok());
    QString error;
    auto stream = quokka::PaStream::openInput(std::nullopt, &error);
    ASSERT_TRUE(stream) << qPrintable(error);
    // Prefilled with 7: a read that left the buffer alone would sum to 1120, not 0.
    std::vector<std::int16_t> frame(160, 7);
    EXPECT_TRUE(stream->read(frame));
    EXPECT_EQ(std::accumulate(frame.begin(), frame.end(), 0), 0); // /dev/zero
}

// The receive, capture and alarm threads open, start, stop and close their streams whenever they
// like, at the same moments (a connect, a transmission, an alarm); every stream still opens and works.
TEST(PaStream, StreamsComeAndGoOnSeveralThreadsAtOnce)
{
    test::FileAudioDevice device;
    ASSERT_TRUE(device.ok());
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (const auto direction : {quokka::PaStream::Direction::Output, quokka::PaStream::Direction::Input, quokka::PaStream::Direction::Output,
                                 quokka::PaStream::Direction::Input}) {
        // The direction is copied because the loop variable ends with each pass; the counter is
        // shared and outlives the threads, which are joined below.
        threads.emplace_back([&failures, direction] {
            for (int i = 0; i < 25; ++i) {
                QString error;
                const bool output = direction == quokka::PaStream::Direction::Output;
                auto stream = output ? quokka::PaStream::openOutput(std::nullopt, &error) : quokka::PaStream::openInput(std::nullopt, &error);
                std::vector<std::int16_t> frame(160);
                // A failed open counts once and short-circuits, so a null stream is never used.
                if (!stream || !(output ? stream->write(frame) : stream->read(frame)))
                    ++failures;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
}
