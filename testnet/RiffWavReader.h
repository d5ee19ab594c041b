// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace quokka::testnet {

// Reads the one WAV shape the link carries: RIFF/WAVE, PCM, 8000 Hz, mono, 16-bit.
class RiffWavReader {
public:
    static std::optional<std::vector<qint16>> readFile(const QString& path, QString* error);
    static std::optional<std::vector<qint16>> parse(const QByteArray& bytes, QString* error);
};

} // namespace quokka::testnet
