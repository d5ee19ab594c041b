// SPDX-License-Identifier: GPL-3.0-or-later
#include "testnet/RiffWavReader.h"

#include <QFile>
#include <QtEndian>

namespace quokka::testnet {

namespace {
// Turns a WAV file into 16-bit samples, or explains in the caller's error string why it cannot.
// readFile loads the whole file and passes the bytes to parse, which walks the chunks from offset
// 12 until it meets the data chunk. Failures leave as nullopt, with the text set through a helper
// that allows for a caller who gave no error string.
bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

quint16 u16(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 u32(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}
} // namespace

std::optional<std::vector<qint16>> RiffWavReader::readFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(error, QStringLiteral("%1: %2").arg(path, file.errorString()));
        return std::nullopt;
    }
    auto samples = parse(file.readAll(), error);
    // parse knows no path, so it is put in front here, as in "x.wav: no data chunk".
    if (!samples && error)
        *error = path + QStringLiteral(": ") + *error;
    return samples;
}

std::optional<std::vector<qint16>> RiffWavReader::parse(const QByteArray& bytes, QString* error)
{
    // The length is tested first, so that the id at offset 8 lies inside the bytes. The size field
    // between the two ids is not looked at.
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") {
        fail(error, QStringLiteral("not a RIFF/WAVE file"));
        return std::nullopt;
    }
    bool haveFormat = false;
    qsizetype at = 12;
    // A chunk header takes 8 bytes; a shorter remainder at the end is ignored.
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const qsizetype declared = u32(bytes, at + 4);
        const qsizetype body = at + 8;
        // Streamed writers leave the size at its maximum; take what the file holds.
        const qsizetype size = std::min(declared, bytes.size() - body);
        if (id == "fmt ") {
            // The fields read below end at offset 16, the last being the bit depth at 14, so a
            // shorter chunk would be read past its end.
            if (size < 16) {
                fail(error, QStringLiteral("short fmt chunk"));
                return std::nullopt;
            }
            const quint16 format = u16(bytes, body);
            const quint16 channels = u16(bytes, body + 2);
            const quint32 rate = u32(bytes, body + 4);
            const quint16 bits = u16(bytes, body + 14);
            if (format != 1 || channels != 1 || rate != 8000 || bits != 16) {
                fail(error, QStringLiteral("need PCM 8000 Hz mono 16-bit, found format %1, %2 Hz, %3 channels, %4 bits")
                                .arg(format).arg(rate).arg(channels).arg(bits));
                return std::nullopt;
            }
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) {
                fail(error, QStringLiteral("data chunk before fmt chunk"));
                return std::nullopt;
            }
            // An odd last byte is dropped: 5 bytes give 2 samples. An empty data chunk gives an
            // empty vector, which is not an error.
            std::vector<qint16> samples(std::size_t(size / 2));
            for (std::size_t i = 0; i < samples.size(); ++i)
                samples[i] = qFromLittleEndian<qint16>(bytes.constData() + body + 2 * qsizetype(i));
            return samples;
        }
        // Chunks are padded to an even length.
        at = body + size + (size & 1);
    }
    fail(error, haveFormat ? QStringLiteral("no data chunk") : QStringLiteral("no fmt chunk"));
    return std::nullopt;
}

} // namespace quokka::testnet
