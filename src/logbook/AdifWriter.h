// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "logbook/Adif.h"

#include <QString>

namespace quokka {

// Writes ADIF records one at a time (what crear_adif and its variants are made of), so that an
// export can be fed straight from the database without a copy of the whole log.
class AdifWriter {
public:
    // `beforeEnd` goes in front of each record's "<eor>" (the eQSL nickname tag).
    AdifWriter(const QString& ownCallsign, adif::Kind kind, QString beforeEnd = QString());

    void reserve(qsizetype records);
    // One record ending with "<eor>" and a line feed, added to the text.
    void append(const LogRecord& contact);
    // The text so far; the writer starts over empty.
    QString take();

    // One record ending with "<eor>", without line feed, on its own.
    QString recordText(const LogRecord& contact) const;

private:
    void appendRecord(QString& out, const LogRecord& contact) const;

    QString station_;   // <station_callsign:n>...
    QString constants_; // mode, rst_rcvd, rst_sent, tx_pwr: the same in every record
    QLatin1StringView commentName_;
    QString beforeEnd_;
    QString text_;
};

} // namespace quokka
