// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitor/TransmissionLogRow.h"

namespace quokka {

// Formats one finished transmission as four text columns, taking its length from start to the
// moment of logging.
QStringList transmissionLogRow(const QString& call, const QString& firstName, const QDateTime& start,
                               const QDateTime& loggedAt)
{
    // A start after loggedAt counts as 0 seconds; 3725 seconds give "02:05", the full hour being
    // dropped.
    const qint64 seconds = std::max<qint64>(0, start.secsTo(loggedAt));
    const QString duration = QStringLiteral("%1:%2")
                                 .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
                                 .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return {start.toLocalTime().toString(QStringLiteral("HH:mm:ss")), call.leftJustified(10), firstName.leftJustified(16),
            duration};
}

} // namespace quokka
