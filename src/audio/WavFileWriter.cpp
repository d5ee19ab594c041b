// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/WavFileWriter.h"

#include <sndfile.h>

namespace quokka {

// Streams samples through libsndfile into a QSaveFile, which puts the result at the target path
// only on commit. The calls go open, write as often as needed, then commit; write and commit
// return false without an open sound handle. Every failure after that goes through one path that
// keeps the reason, closes the handle and discards the temporary file.
WavFileWriter::~WavFileWriter()
{
    closeSound();
    file_.cancelWriting();
}

bool WavFileWriter::fail(const QString& reason)
{
    error_ = QStringLiteral("%1: %2").arg(file_.fileName(), reason);
    // The sound handle goes first, because closing it still writes to the descriptor that the file
    // owns.
    closeSound();
    file_.cancelWriting();
    return false;
}

void WavFileWriter::closeSound()
{
    if (sound_) {
        sf_close(sound_);
        sound_ = nullptr;
    }
}

bool WavFileWriter::open(const QString& path)
{
    file_.setFileName(path);
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(file_.errorString());
    SF_INFO info{};
    info.samplerate = kSampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    // libsndfile writes through the temporary file's descriptor; QSaveFile keeps ownership of it.
    sound_ = sf_open_fd(file_.handle(), SFM_WRITE, &info, SF_FALSE);
    if (!sound_)
        return fail(QString::fromUtf8(sf_strerror(nullptr)));
    return true;
}

bool WavFileWriter::write(std::span<const std::int16_t> samples)
{
    if (!sound_)
        return false;
    const auto count = sf_count_t(samples.size());
    // A short count is a failure too: part of a run on disk would leave a gap in the recording.
    if (sf_write_short(sound_, samples.data(), count) != count)
        return fail(QString::fromUtf8(sf_strerror(sound_)));
    return true;
}

bool WavFileWriter::commit()
{
    if (!sound_)
        return false;
    // Closing writes the header's sizes: it can fail too (a full disk).
    const int closed = sf_close(sound_);
    // Cleared before the result is looked at, so that neither fail nor the destructor closes the
    // handle a second time.
    sound_ = nullptr;
    if (closed != SF_ERR_NO_ERROR)
        return fail(QString::fromUtf8(sf_error_number(closed)));
    if (!file_.commit())
        return fail(file_.errorString());
    return true;
}

} // namespace quokka
