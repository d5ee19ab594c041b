// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>
#include <QProcess>
#include <QString>
#include <cstdint>
#include <vector>

namespace quokka::bench {

// What an operator says on the air, one transmission each: the speech both voice benchmarks use.
inline constexpr const char* kOperatorSentences[] = {
    "CQ CQ this is Lima Uniform one Alpha Bravo Charlie calling and standing by",
    "Good morning, your signal is five by nine here, the name is Carlos",
    "The weather is fine today, twenty two degrees and a light wind from the north",
    "Thank you for the report, I am running fifty watts into a dipole",
    "Seventy three and hope to hear you again on the network, over",
    "Roger, copy all, the microphone is a cheap headset on the desk",
};

// `text` spoken by espeak-ng (English, 150 words a minute) at the link's 8 kHz, through sox, in a
// scratch directory `dir`. Empty when either program is missing.
inline std::vector<float> speak(const QString& dir, const QString& text)
{
    const QString wav = dir + QStringLiteral("/s.wav");
    const QString raw = dir + QStringLiteral("/s.raw");
    if (QProcess::execute(QStringLiteral("espeak-ng"), {QStringLiteral("-v"), QStringLiteral("en"), QStringLiteral("-s"),
                                                        QStringLiteral("150"), QStringLiteral("-w"), wav, text}) != 0)
        return {};
    if (QProcess::execute(QStringLiteral("sox"), {wav, QStringLiteral("-r"), QStringLiteral("8000"), QStringLiteral("-c"),
                                                  QStringLiteral("1"), QStringLiteral("-b"), QStringLiteral("16"),
                                                  QStringLiteral("-e"), QStringLiteral("signed-integer"), raw}) != 0)
        return {};
    QFile file(raw);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    std::vector<float> samples(std::size_t(bytes.size()) / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = float(reinterpret_cast<const std::int16_t*>(bytes.constData())[i]);
    return samples;
}

} // namespace quokka::bench
