// SPDX-License-Identifier: GPL-3.0-or-later
#include "aprs/AprsLineBuffer.h"

namespace quokka {

QStringList AprsLineBuffer::append(const QByteArray& bytes)
{
    // Only the new bytes are searched for line feeds: what is pending has none.
    QStringList lines;
    qsizetype from = 0;
    for (qsizetype lf = bytes.indexOf('\n'); lf >= 0; lf = bytes.indexOf('\n', from)) {
        if (!droppingLine_)
            lines << pending_ + QString::fromLatin1(bytes.constData() + from, lf - from);
        pending_.clear();
        droppingLine_ = false;
        from = lf + 1;
    }
    if (!droppingLine_) {
        pending_ += QString::fromLatin1(bytes.constData() + from, bytes.size() - from);
        if (pending_.size() > kMaxLineLength) {
            pending_.clear();
            droppingLine_ = true;
        }
    }
    return lines;
}

} // namespace quokka
