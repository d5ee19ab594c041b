// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/LogRowVisitor.h"

namespace quokka {

// Decodes each UTF-8 view of a row into a QString of the record's own, so the record outlives the
// row's buffers, which last only for the visitor call.
LogRecord toRecord(const LogRowView& row)
{
    LogRecord record;
    record.id = row.id;
    record.callsign = QString::fromUtf8(row.callsign);
    record.name = QString::fromUtf8(row.name);
    record.date = QString::fromUtf8(row.date);
    record.time = QString::fromUtf8(row.time);
    record.band = QString::fromUtf8(row.band);
    record.comment = QString::fromUtf8(row.comment);
    record.frequencyMhz = QString::fromUtf8(row.frequencyMhz);
    return record;
}

} // namespace quokka
