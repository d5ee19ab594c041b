// SPDX-License-Identifier: GPL-3.0-or-later
#include "aprs/AprsLineBuffer.h"

namespace quokka {

QStringList AprsLineBuffer::append(const QByteArray& bytes)
{
    pending_ += QString::fromLatin1(bytes);
    QStringList lines = pending_.split(QLatin1Char('\n'));
    pending_ = lines.takeLast();
    return lines;
}

} // namespace quokka
