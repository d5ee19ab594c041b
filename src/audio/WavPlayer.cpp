// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/WavPlayer.h"

#include "audio/PaStream.h"

#include <QFile>
#include <sndfile.h>
#include <memory>
#include <vector>

namespace quokka {
namespace {

struct SndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndfileHandle = std::unique_ptr<SNDFILE, SndfileCloser>;

// How the file's samples are handed to PortAudio: as stored where PortAudio has the format, widened
// where it does not (24-bit to 32-bit), as float for floating-point data.
struct Layout {
    PaSampleFormat format;
    int bytesPerSample;
};

Layout layoutOf(int sfFormat)
{
    switch (sfFormat & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_PCM_S8:
        return {paInt8, 1};
    case SF_FORMAT_PCM_16:
        return {paInt16, 2};
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_PCM_32:
        return {paInt32, 4};
    default:
        return {paFloat32, 4};
    }
}

sf_count_t readBlock(SNDFILE* file, const Layout& layout, std::vector<char>& buffer, int channels)
{
    const sf_count_t frames = WavPlayer::kBlockFrames;
    switch (layout.format) {
    case paInt16:
        return sf_readf_short(file, reinterpret_cast<short*>(buffer.data()), frames);
    case paInt32:
        return sf_readf_int(file, reinterpret_cast<int*>(buffer.data()), frames);
    case paFloat32:
        return sf_readf_float(file, reinterpret_cast<float*>(buffer.data()), frames);
    default: {
        // 8-bit data: libsndfile has no 8-bit reader; take 16-bit and keep the high byte.
        std::vector<short> wide(std::size_t(frames) * std::size_t(channels));
        const sf_count_t got = sf_readf_short(file, wide.data(), frames);
        for (std::size_t i = 0; i < std::size_t(got) * std::size_t(channels); ++i)
            buffer[i] = char(wide[i] >> 8);
        return got;
    }
    }
}

} // namespace

bool WavPlayer::playWave(const QString& path, const std::atomic<bool>* cancel)
{
    SF_INFO info{};
    SndfileHandle file(sf_open(QFile::encodeName(path).constData(), SFM_READ, &info));
    if (!file || info.channels < 1 || info.samplerate < 1)
        return false;

    const Layout layout = layoutOf(info.format);
    PaStream::Params params;
    params.direction = PaStream::Direction::Output;
    params.channels = info.channels;
    params.sampleRate = info.samplerate;
    params.sampleFormat = layout.format;
    params.bytesPerSample = layout.bytesPerSample;
    params.framesPerBuffer = kBlockFrames;
    QString error;
    std::unique_ptr<PaStream> stream = PaStream::open(params, &error);
    if (!stream)
        return false;

    std::vector<char> buffer(std::size_t(kBlockFrames) * std::size_t(info.channels) * std::size_t(layout.bytesPerSample));
    while (!(cancel && cancel->load())) {
        const sf_count_t frames = readBlock(file.get(), layout, buffer, info.channels);
        if (frames <= 0)
            break;
        if (!stream->writeFrames(buffer.data(), static_cast<unsigned long>(frames)))
            break;
    }
    // Waits out what is queued before stopping, so the end of the sound is heard.
    stream->stop();
    return true;
}

} // namespace quokka
