// SPDX-License-Identifier: GPL-3.0-or-later
#include "transmit/MicrophoneCheck.h"

#include "audio/PaStream.h"
#include "link/Datagrams.h"
#include "transmit/PacedInput.h"
#include "transmit/TransmitProcessor.h"

#include <pthread.h>
#include <vector>

namespace quokka {

// Records a fixed number of frames into one buffer, cleans each in place, then plays that same
// buffer, all in run() on the check's thread. start() and cancel() belong to the owning side:
// start() resets the stop flag, the meters and the phase before the thread exists, and cancel()
// raises the flag, joins, and only then tidies up. A run() that sees the flag leaves the phase as
// it is, and cancel() turns it to Idle.
MicrophoneCheck::~MicrophoneCheck()
{
    cancel();
}

bool MicrophoneCheck::start(Request request)
{
    if (running())
        return false;
    // A finished check leaves its thread joinable, and assigning over a joinable std::thread would
    // terminate the program.
    if (thread_.joinable())
        thread_.join(); // the last check, already over
    stop_.store(false);
    raw_.set(0);
    processed_.set(0);
    phase_.store(Phase::Recording);
    thread_ = std::thread([this, request = std::move(request)]() mutable {
        pthread_setname_np(pthread_self(), "micCheck");
        run(std::move(request));
    });
    return true;
}

void MicrophoneCheck::cancel()
{
    stop_.store(true);
    if (thread_.joinable())
        thread_.join();
    // After the join the check's thread no longer writes the phase: Recording or Playing becomes
    // Idle here, while Done or Failed, reached before the stop, stays visible.
    Phase expected = Phase::Recording;
    if (!phase_.compare_exchange_strong(expected, Phase::Idle)) {
        expected = Phase::Playing;
        phase_.compare_exchange_strong(expected, Phase::Idle);
    }
    raw_.set(0);
    processed_.set(0);
}

QString MicrophoneCheck::error() const
{
    std::lock_guard lock(errorLock_);
    return error_;
}

void MicrophoneCheck::fail(const QString& error)
{
    {
        // The text is stored before the phase, so whoever sees Failed finds the matching error().
        std::lock_guard lock(errorLock_);
        error_ = error;
    }
    raw_.set(0);
    processed_.set(0);
    phase_.store(Phase::Failed);
}

void MicrophoneCheck::run(Request request)
{
    constexpr std::size_t kFrame = Datagrams::kSamplesPerFrame;
    // The default 5000 ms gives 5000 / 20 = 250 frames; a length of 10 ms gives 0, raised to 1.
    const std::size_t frames = std::max<std::size_t>(1, std::size_t(request.length.count()) / 20);
    std::vector<std::int16_t> recording(frames * kFrame);

    QString error;
    {
        std::unique_ptr<PcmSource> input = request.input.open(&error);
        if (!input) {
            fail(error);
            return;
        }
        // Read as a transmission reads: one frame every 20 ms, cleaned frame by frame, so that
        // the estimators learn the room as they would on the air.
        PacedInput paced(*input);
        TransmitProcessor processor(request.stages);
        for (std::size_t f = 0; f < frames; ++f) {
            const std::span<std::int16_t> frame(recording.data() + f * kFrame, kFrame);
            if (stop_.load()) {
                input->stop();
                return;
            }
            if (!paced.read(frame)) {
                input->stop();
                fail({});
                return;
            }
            // Metered before process(), which overwrites the frame in the recording buffer.
            raw_.setFrom(frame);
            processor.process(frame);
            processed_.setFrom(frame);
        }
        input->stop();
    }
    raw_.set(0);

    std::unique_ptr<PcmSink> output =
        request.openOutput ? request.openOutput(&error) : PaStream::openOutput(request.deviceOut, &error);
    if (!output) {
        fail(error);
        return;
    }
    phase_.store(Phase::Playing);
    for (std::size_t f = 0; f < frames; ++f) {
        if (stop_.load()) {
            output->discard();
            return;
        }
        const std::span<const std::int16_t> frame(recording.data() + f * kFrame, kFrame);
        processed_.setFrom(frame);
        if (!output->write(frame)) {
            output->discard();
            fail({});
            return;
        }
    }
    output->stop();
    processed_.set(0);
    phase_.store(Phase::Done);
}

} // namespace quokka
