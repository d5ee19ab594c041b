// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "logbook/LogRecord.h"

#include <QByteArrayView>
#include <QtGlobal>

namespace quokka {

// One row of table `log` as SQLite hands it out: UTF-8 texts that are valid only during the call.
struct LogRowView {
    qint64 id = 0;
    QByteArrayView callsign;
    QByteArrayView name;
    QByteArrayView date;
    QByteArrayView time;
    QByteArrayView band;
    QByteArrayView comment;
    QByteArrayView frequencyMhz;
};

// The row as a record of its own.
LogRecord toRecord(const LogRowView& row);

// Receives every row of a LogbookDb::readRows pass, in ascending id order. Reading rows this way
// lets a refill or an export of 100 000 records keep only what it needs, without a copy of the
// whole log in between.
class LogRowVisitor {
public:
    virtual ~LogRowVisitor() = default;
    // Called once before the rows with how many there are (a hint for reserving).
    virtual void expectRows(qsizetype count) { Q_UNUSED(count); }
    virtual void row(const LogRowView& row) = 0;
};

} // namespace quokka
