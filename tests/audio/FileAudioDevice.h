// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/AudioSystem.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace quokka::test {

// PortAudio on ALSA's file device: whatever is played lands, bit for bit and unpaced, in a raw
// file of the test's own. Set up before PortAudio starts, kept for the test's life.
class FileAudioDevice {
public:
    FileAudioDevice()
    {
        qputenv("ALSA_CONFIG_PATH", QByteArray(QUOKKA_TEST_SOURCE_DIR "/support/asound-file.conf"));
        qputenv("AUDIO_TEST_IN", "/dev/zero");
        useOutput("played.raw");
        audio_ = std::make_unique<AudioSystem>();
    }

    bool ok() const { return audio_->ok(); }

    // The file the next output stream opened will write (each open truncates it).
    QString useOutput(const QString& name)
    {
        output_ = dir_.filePath(name);
        qputenv("AUDIO_TEST_OUT", output_.toLocal8Bit());
        return output_;
    }
    QString output() const { return output_; }

    std::vector<std::int16_t> played() const
    {
        QFile file(output_);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray bytes = file.readAll();
        std::vector<std::int16_t> samples(std::size_t(bytes.size()) / 2);
        if (!samples.empty())
            std::memcpy(samples.data(), bytes.constData(), samples.size() * 2);
        return samples;
    }

private:
    QTemporaryDir dir_;
    QString output_;
    std::unique_ptr<AudioSystem> audio_;
};

} // namespace quokka::test
