// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>
#include <QString>
#include <cstddef>

namespace quokka::test {

// The 16-bit samples of a plain PCM WAV file: what follows its "data" chunk header (0 when unreadable).
inline std::size_t wavSampleCount(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = file.readAll();
    const qsizetype data = bytes.indexOf("data");
    return data < 0 ? 0 : std::size_t(bytes.size() - data - 8) / 2;
}

} // namespace quokka::test
