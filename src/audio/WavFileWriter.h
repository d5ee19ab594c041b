// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSaveFile>
#include <QString>
#include <cstdint>
#include <span>

struct sf_private_tag;

namespace quokka {

// A recording written as RIFF/WAVE, PCM 16-bit, mono, 8000 Hz. The samples go to a temporary file
// beside the target, which replaces the target only once everything was written: a save that
// fails half-way leaves whatever file was there before untouched.
class WavFileWriter {
public:
    static constexpr int kSampleRate = 8000;

    WavFileWriter() = default;
    ~WavFileWriter(); // an uncommitted file is thrown away
    WavFileWriter(const WavFileWriter&) = delete;
    WavFileWriter& operator=(const WavFileWriter&) = delete;

    bool open(const QString& path);
    bool write(std::span<const std::int16_t> samples);
    // Finishes the header and puts the file in place.
    bool commit();

    // What went wrong, in the system's words, naming the file.
    QString errorString() const { return error_; }

private:
    bool fail(const QString& reason);
    void closeSound();

    QSaveFile file_;
    sf_private_tag* sound_ = nullptr;
    QString error_;
};

} // namespace quokka
