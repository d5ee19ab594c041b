// SPDX-License-Identifier: GPL-3.0-or-later
#include "alarms/AlarmBell.h"

#include "audio/WavPlayer.h"

namespace quokka {

// Hands each alarm from the calling thread to one worker, which plays the sound and then passes
// the text to the callback. The mutex guards the waiting text and the stop flag, while the atomic
// cancel flag reaches a sound already playing.
AlarmBell::AlarmBell(QString wavPath, Rung rung) : wavPath_(std::move(wavPath)), rung_(std::move(rung)) {}

AlarmBell::~AlarmBell()
{
    stop();
}

void AlarmBell::ring(const QString& text)
{
    {
        const std::lock_guard lock(mutex_);
        if (stopping_)
            return;
        waiting_ = text;
        if (!thread_.joinable())
            thread_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
}

void AlarmBell::stop()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        waiting_.reset();
    }
    cancel_ = true;
    wake_.notify_one();
    // Without any ring there is no thread to join, and the destructor's call after an explicit
    // stop finds it already joined.
    if (thread_.joinable())
        thread_.join();
}

void AlarmBell::run()
{
    for (;;) {
        QString text;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || waiting_.has_value(); });
            if (stopping_)
                return;
            text = std::move(*waiting_);
            waiting_.reset();
        }
        // A sound that cannot be played (no output, a missing file) still leaves the alarm shown.
        WavPlayer::playWave(wavPath_, &cancel_);
        if (cancel_)
            return;
        rung_(text);
    }
}

} // namespace quokka
