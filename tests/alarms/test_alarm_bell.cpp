// SPDX-License-Identifier: GPL-3.0-or-later
// The alarm sound through real PortAudio on ALSA's file device: the whole sound before the ring,
// a ring without a sound, and rings that arrive while a sound plays.
#include "audio/FileAudioDevice.h"
#include "alarms/AlarmBell.h"
#include "support/WavSamples.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace quokka;
using namespace std::chrono_literals;

namespace {

const QString kAlarmWav = QStringLiteral(QUOKKA_BINARY_DIR "/bin/DATA/alarm.wav");

// What the bell reported, and how much had been played at that moment.
class Rings {
public:
    // `device` null: the output is not looked at (a pipe must not be opened by the ring).
    AlarmBell::Rung recorder(const test::FileAudioDevice* device)
    {
        return [this, device](const QString& text) {
            const std::lock_guard lock(mutex_);
            texts_.push_back(text);
            playedAtRing_.push_back(device ? device->played().size() : 0);
            changed_.notify_all();
        };
    }

    // Generous: only a bell that never rings fails here.
    bool waitFor(std::size_t count)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 30s, [&] { return texts_.size() >= count; });
    }

    std::vector<QString> texts() const
    {
        const std::lock_guard lock(mutex_);
        return texts_;
    }
    std::vector<std::size_t> playedAtRing() const
    {
        const std::lock_guard lock(mutex_);
        return playedAtRing_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<QString> texts_;
    std::vector<std::size_t> playedAtRing_;
};

TEST(AlarmBell, RingsOnceTheWholeSoundHasBeenPlayed)
{
    test::FileAudioDevice device;
    ASSERT_TRUE(device.ok());
    const std::size_t samples = test::wavSampleCount(kAlarmWav);
    ASSERT_GT(samples, 0u);

    Rings rings;
    AlarmBell bell(kAlarmWav, rings.recorder(&device));
    bell.ring("LU1ABC\ton\t01/05/2024 13:00\tROOM A\n");
    ASSERT_TRUE(rings.waitFor(1));
    EXPECT_EQ(rings.texts(), std::vector<QString>{"LU1ABC\ton\t01/05/2024 13:00\tROOM A\n"});
    EXPECT_EQ(rings.playedAtRing(), std::vector<std::size_t>{samples});
}

TEST(AlarmBell, RingsWithoutASoundThatCannotBePlayed)
{
    test::FileAudioDevice device;
    Rings rings;
    AlarmBell bell(QStringLiteral("/nonexistent/alarm.wav"), rings.recorder(&device));
    bell.ring("text");
    ASSERT_TRUE(rings.waitFor(1));
    EXPECT_EQ(rings.texts(), std::vector<QString>{"text"});
    EXPECT_EQ(rings.playedAtRing(), std::vector<std::size_t>{0});
}

// Drains a named pipe while it lives; keeping it open lets every stream opened on it through.
class PipeReader {
public:
    explicit PipeReader(const QString& path) : fd_(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK))
    {
        thread_ = std::thread([this] {
            char buffer[4096];
            while (!end_) {
                if (::read(fd_, buffer, sizeof buffer) <= 0)
                    std::this_thread::sleep_for(1ms);
            }
        });
    }
    ~PipeReader()
    {
        end_ = true;
        thread_.join();
        ::close(fd_);
    }

private:
    const int fd_;
    std::atomic<bool> end_{false};
    std::thread thread_;
};

TEST(AlarmBell, RingsThatArriveDuringASoundWaitAsOne)
{
    test::FileAudioDevice device;
    ASSERT_TRUE(device.ok());
    // Nobody reads the pipe yet: the first sound cannot get past opening its output.
    const QString pipe = device.useOutput("out.fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    Rings rings;
    AlarmBell bell(kAlarmWav, rings.recorder(nullptr));
    for (int n = 1; n <= 50; ++n)
        bell.ring(QString::number(n));
    {
        PipeReader reader(pipe);
        ASSERT_TRUE(rings.waitFor(1));
        const std::vector<QString> first = rings.texts();
        if (first.front() != "50") {
            ASSERT_TRUE(rings.waitFor(2));
        }
        // The bell is idle once the latest text has rung; stop joins it before the reader ends.
        bell.stop();
    }
    const std::vector<QString> texts = rings.texts();
    ASSERT_LE(texts.size(), 2u);
    EXPECT_EQ(texts.back(), "50");
}

TEST(AlarmBell, StopJoinsAndLaterRingsAreIgnored)
{
    test::FileAudioDevice device;
    Rings rings;
    AlarmBell bell(kAlarmWav, rings.recorder(&device));
    bell.ring("one");
    ASSERT_TRUE(rings.waitFor(1));
    bell.stop();
    bell.ring("two");
    bell.stop();
    EXPECT_EQ(rings.texts(), std::vector<QString>{"one"});
}

} // namespace
