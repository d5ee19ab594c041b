// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "logbook/Adif.h"
#include "logbook/LogRowVisitor.h"

#include <QString>
#include <QStringDecoder>

namespace quokka {

// Writes ADIF records one at a time (what adifFileText and its variants are made of), so that an
// export can be fed straight from the database without a copy of the whole log.
class AdifWriter {
public:
    // `beforeEnd` goes in front of each record's "<eor>" (the eQSL nickname tag).
    AdifWriter(const QString& ownCallsign, adif::Kind kind, QString beforeEnd = QString());

    void reserve(qsizetype records);
    // One record ending with "<eor>" and a line feed, added to the text.
    void append(const LogRecord& contact);
    // The same straight from a database row, without a record in between.
    void append(const LogRowView& row);
    // The text so far; the writer starts over empty.
    QString take();
    // The text so far, and forgetting it while keeping its memory: for writing out in pieces.
    QStringView pending() const { return text_; }
    void clearPending() { text_.resize(0); }

    // One record ending with "<eor>", without line feed, on its own.
    QString recordText(const LogRecord& contact) const;

    // One field: "<name:length>value", the length in bytes of the value's UTF-8 form.
    static void appendField(QString& out, QLatin1StringView name, QStringView value);

private:
    template <typename Text>
    void appendRecord(QString& out, Text text) const;
    void appendRecord(QString& out, const LogRecord& contact) const;

    QString station_;   // <station_callsign:n>...
    QString constants_; // mode, rst_rcvd, rst_sent, tx_pwr: the same in every record
    QLatin1StringView commentName_;
    QString beforeEnd_;
    QString text_;
    QString scratch_; // one decoded value of a row at a time
    // Stateless: every value is decoded on its own, as QString::fromUtf8 would.
    QStringDecoder decoder_{QStringDecoder::Utf8,
                            QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom};
};

} // namespace quokka
