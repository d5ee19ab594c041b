// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/PcmSink.h"
#include "audio/PcmSource.h"

#include <QString>
#include <portaudio.h>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace quokka {

// A PortAudio blocking stream, open for as long as the object lives. Needs PortAudio initialised
// (an AudioSystem alive) for its whole life.
//
// Devices are numbered as the settings number them: N is the N-th device of host API 0; none means
// the system's default device.
class PaStream final : public PcmSink, public PcmSource {
public:
    enum class Direction { Output, Input };

    struct Params {
        Direction direction = Direction::Output;
        std::optional<int> device;
        int channels = 1;
        double sampleRate = 8000.0;
        PaSampleFormat sampleFormat = paInt16; // other formats for WAV playback
        int bytesPerSample = 2;
        unsigned long framesPerBuffer = 320;
        // The device buffer, in seconds; 0 means the device's high latency.
        double suggestedLatency = 0;
    };

    static constexpr unsigned long kOutputFrames = 320; // 40 ms
    static constexpr unsigned long kInputFrames = 1120;

    // Opens and starts the stream; on failure returns null and puts PortAudio's text in `error`.
    static std::unique_ptr<PaStream> open(const Params& params, QString* error);
    // 8000 Hz mono int16, the link's format.
    static std::unique_ptr<PaStream> openOutput(std::optional<int> device, QString* error);
    static std::unique_ptr<PaStream> openInput(std::optional<int> device, QString* error);

    ~PaStream() override;
    PaStream(const PaStream&) = delete;
    PaStream& operator=(const PaStream&) = delete;

    // A device that takes nothing for two seconds fails the write instead of holding it for ever.
    bool write(std::span<const std::int16_t> samples) override;
    // Frames in the stream's own format (WAV playback).
    bool writeFrames(const void* frames, unsigned long count);
    // An input overflow is not an error: the samples lost to it are simply missing. An input that
    // delivers nothing for two seconds is: the read fails instead of waiting for ever.
    bool read(std::span<std::int16_t> samples) override;
    // What the input buffer holds (frames of the stream's format); none for an output stream.
    std::optional<long> available() const override;
    // What the output buffer can take without a write waiting (frames); none for an input stream.
    std::optional<long> room() const override;

    std::uint64_t underflows() const override { return underflows_; }

    // PortAudio on ALSA drops what is still queued when a stream stops, which cuts the end of a
    // beep or an alarm: wait out the output latency after the last write first.
    void stop() override;
    void discard() override;

    std::chrono::milliseconds outputLatency() const { return outputLatency_; }

private:
    PaStream(void* stream, Params params);

    // Whether the device had room for `frames`, or delivered them, within the stall limit.
    bool waitForRoom(unsigned long frames) const;
    bool waitForInput(unsigned long frames);
    // About as long as the device takes to play or deliver `frames`, within 1 to 20 ms.
    void sleepFor(unsigned long frames) const;

    void* stream_ = nullptr; // PaStream*, closed by the destructor
    Params params_;
    bool running_ = true;
    std::chrono::milliseconds outputLatency_{0};
    std::chrono::steady_clock::time_point lastWrite_{};
    std::uint64_t underflows_ = 0;
    bool inputFlowing_ = false; // the input has delivered since it was (last) started
};

} // namespace quokka
