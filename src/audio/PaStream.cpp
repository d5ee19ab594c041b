// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/PaStream.h"

#include "audio/PortAudioLock.h"

#include <algorithm>
#include <thread>

namespace quokka {
namespace {

// A margin on top of the reported latency: ALSA rounds its buffer up to whole periods.
constexpr std::chrono::milliseconds kDrainMargin{20};

// How long a device may take nothing or deliver nothing before a write or read gives up on it.
// PortAudio's blocking calls wait for ever on a device that stops (a sound server that lost the
// stream and could not take it up again, a sink that is suspended, a microphone that hangs): the
// receive or capture thread would stop its turns, its transmission's end and the window's closing
// with it. A period of the input is 140 ms; these are many of them.
constexpr std::chrono::milliseconds kStallLimit{2000};
// When a stream that has delivered goes two periods without a frame, it is started again, once: a
// recovered overrun (the sound server ending the stream is taken for one) leaves ALSA's side
// prepared but not running, and only a read that is allowed to block, or a new start, gets it
// going. A new stream's first frames may take longer than that, so it is left to the stall limit.
constexpr int kPeriodsBeforeRestart = 2;

QString paText(PaError error)
{
    return QString::fromUtf8(Pa_GetErrorText(error));
}

} // namespace

std::unique_ptr<PaStream> PaStream::open(const Params& params, QString* error)
{
    const bool output = params.direction == Direction::Output;
    const auto lock = lockPortAudio();
    PaDeviceIndex device = paNoDevice;
    if (params.device) {
        device = Pa_HostApiDeviceIndexToDeviceIndex(0, *params.device);
        if (device < 0) {
            if (error)
                *error = paText(device);
            return nullptr;
        }
    } else {
        device = output ? Pa_GetDefaultOutputDevice() : Pa_GetDefaultInputDevice();
    }
    const PaDeviceInfo* info = device >= 0 ? Pa_GetDeviceInfo(device) : nullptr;
    if (!info) {
        if (error)
            *error = paText(paInvalidDevice);
        return nullptr;
    }

    PaStreamParameters stream{};
    stream.device = device;
    stream.channelCount = params.channels;
    stream.sampleFormat = params.sampleFormat;
    // The high latency gives the device room to ride out a late datagram or a busy moment; the
    // blocking write still paces on what has actually been written.
    stream.suggestedLatency = params.suggestedLatency > 0
                                  ? params.suggestedLatency
                                  : (output ? info->defaultHighOutputLatency : info->defaultHighInputLatency);
    stream.hostApiSpecificStreamInfo = nullptr;

    ::PaStream* handle = nullptr;
    PaError err = Pa_OpenStream(&handle, output ? nullptr : &stream, output ? &stream : nullptr, params.sampleRate,
                                params.framesPerBuffer, paClipOff, nullptr, nullptr);
    if (err == paNoError) {
        err = Pa_StartStream(handle);
        if (err != paNoError)
            Pa_CloseStream(handle);
    }
    if (err != paNoError) {
        if (error)
            *error = paText(err);
        return nullptr;
    }
    return std::unique_ptr<PaStream>(new PaStream(handle, params));
}

std::unique_ptr<PaStream> PaStream::openOutput(std::optional<int> device, QString* error)
{
    Params params;
    params.direction = Direction::Output;
    params.device = device;
    params.framesPerBuffer = kOutputFrames;
    return open(params, error);
}

std::unique_ptr<PaStream> PaStream::openInput(std::optional<int> device, QString* error)
{
    Params params;
    params.direction = Direction::Input;
    params.device = device;
    params.framesPerBuffer = kInputFrames;
    return open(params, error);
}

PaStream::PaStream(void* stream, Params params) : stream_(stream), params_(std::move(params))
{
    ++openStreamCount(); // made only by open(), under the lock
    if (const PaStreamInfo* info = Pa_GetStreamInfo(stream_))
        outputLatency_ = std::chrono::milliseconds(std::int64_t(info->outputLatency * 1000.0 + 0.5));
}

PaStream::~PaStream()
{
    stop();
    const auto lock = lockPortAudio();
    Pa_CloseStream(stream_);
    --openStreamCount();
}

bool PaStream::write(std::span<const std::int16_t> samples)
{
    return writeFrames(samples.data(), static_cast<unsigned long>(samples.size() / std::size_t(params_.channels)));
}

bool PaStream::writeFrames(const void* frames, unsigned long count)
{
    if (!running_)
        return false;
    const auto* bytes = static_cast<const char*>(frames);
    const std::size_t frameBytes = std::size_t(params_.channels) * std::size_t(params_.bytesPerSample);
    // A period at a time, each once the device has room for it, so no write can wait on a stalled
    // device for longer than the limit; a period always fits in the device's buffer.
    while (count > 0) {
        const unsigned long piece = std::min(count, params_.framesPerBuffer);
        if (!waitForRoom(piece))
            return false;
        const PaError err = Pa_WriteStream(stream_, bytes, piece);
        lastWrite_ = std::chrono::steady_clock::now();
        if (err == paOutputUnderflowed)
            ++underflows_;
        else if (err != paNoError)
            return false;
        bytes += std::size_t(piece) * frameBytes;
        count -= piece;
    }
    return true;
}

bool PaStream::read(std::span<std::int16_t> samples)
{
    if (!running_)
        return false;
    const auto frames = static_cast<unsigned long>(samples.size() / std::size_t(params_.channels));
    if (!waitForInput(frames))
        return false;
    const PaError err = Pa_ReadStream(stream_, samples.data(), frames);
    return err == paNoError || err == paInputOverflowed;
}

bool PaStream::waitForRoom(unsigned long frames) const
{
    using namespace std::chrono;
    const auto start = steady_clock::now();
    for (;;) {
        const signed long room = Pa_GetStreamWriteAvailable(stream_);
        // An error is the write's to report: it fails rather than waits on one.
        if (room < 0 || static_cast<unsigned long>(room) >= frames)
            return true;
        if (steady_clock::now() - start >= kStallLimit)
            return false;
        sleepFor(frames - static_cast<unsigned long>(room));
    }
}

bool PaStream::waitForInput(unsigned long frames)
{
    using namespace std::chrono;
    const auto start = steady_clock::now();
    const auto restartAfter = duration<double>(kPeriodsBeforeRestart * double(params_.framesPerBuffer) / params_.sampleRate);
    bool restarted = false;
    for (;;) {
        const signed long waiting = Pa_GetStreamReadAvailable(stream_);
        if (waiting > 0)
            inputFlowing_ = true;
        // An error is the read's to report: it fails rather than waits on one.
        if (waiting < 0 || static_cast<unsigned long>(waiting) >= frames)
            return true;
        const auto waited = steady_clock::now() - start;
        if (waited >= kStallLimit)
            return false;
        if (waited >= restartAfter && inputFlowing_ && !restarted) {
            restarted = true;
            inputFlowing_ = false;
            const auto lock = lockPortAudio();
            Pa_StopStream(stream_);
            if (Pa_StartStream(stream_) != paNoError)
                return false;
            continue;
        }
        sleepFor(frames - static_cast<unsigned long>(waiting));
    }
}

void PaStream::sleepFor(unsigned long frames) const
{
    using namespace std::chrono;
    const auto time = duration_cast<microseconds>(duration<double>(double(frames) / params_.sampleRate));
    std::this_thread::sleep_for(std::clamp(time, microseconds(1000), microseconds(20000)));
}

std::optional<long> PaStream::available() const
{
    if (!running_ || params_.direction != Direction::Input)
        return std::nullopt;
    const signed long frames = Pa_GetStreamReadAvailable(stream_);
    if (frames < 0)
        return std::nullopt;
    return long(frames);
}

std::optional<long> PaStream::room() const
{
    if (!running_ || params_.direction != Direction::Output)
        return std::nullopt;
    const signed long frames = Pa_GetStreamWriteAvailable(stream_);
    if (frames < 0)
        return std::nullopt;
    return long(frames);
}

void PaStream::stop()
{
    if (!running_)
        return;
    running_ = false;
    if (params_.direction == Direction::Output && lastWrite_ != std::chrono::steady_clock::time_point{}) {
        const auto playedOut = lastWrite_ + outputLatency_ + kDrainMargin;
        if (playedOut > std::chrono::steady_clock::now())
            std::this_thread::sleep_until(playedOut);
    }
    const auto lock = lockPortAudio();
    Pa_StopStream(stream_);
}

void PaStream::discard()
{
    if (!running_)
        return;
    running_ = false;
    const auto lock = lockPortAudio();
    Pa_AbortStream(stream_);
}

} // namespace quokka
