// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/PaStream.h"

#include "audio/PortAudioLock.h"

#include <thread>

namespace quokka {
namespace {

// A margin on top of the reported latency: ALSA rounds its buffer up to whole periods.
constexpr std::chrono::milliseconds kDrainMargin{20};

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
    const PaError err = Pa_WriteStream(stream_, frames, count);
    lastWrite_ = std::chrono::steady_clock::now();
    if (err == paOutputUnderflowed) {
        ++underflows_;
        return true;
    }
    return err == paNoError;
}

bool PaStream::read(std::span<std::int16_t> samples)
{
    if (!running_)
        return false;
    const PaError err = Pa_ReadStream(stream_, samples.data(), static_cast<unsigned long>(samples.size() / std::size_t(params_.channels)));
    return err == paNoError || err == paInputOverflowed;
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
