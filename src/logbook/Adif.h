// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "logbook/LogRecord.h"

#include <QString>
#include <QStringList>
#include <vector>

// The ADIF text the client produces. No header: the text starts with the first record. It is
// always written as UTF-8 (file, eQSL, QRZ), and a field's length is the number of bytes its value
// takes there: ADIF readers take that many bytes, so a length in characters would cut an accented
// value short and shift every field after it.
namespace quokka::adif {

// "adif" for the file, "eQSL" for eQSL (comment travels as qslmsg), "qrz" for QRZ.
enum class Kind { File, Eqsl, Qrz };

// One field: "<name:length>value".
QString field(const char* name, const QString& value);

// qso_date: "05/03/2024" -> "20240305". A date with a single-digit day or month, as older
// versions stored it, still gives the right eight digits.
QString qsoDate(const QString& date);
// time_on: "14:07" -> "1407", also for single-digit hours or minutes.
QString timeOn(const QString& time);

// One record, ending with "<eor>" and no line feed.
QString record(const QString& ownCallsign, const LogRecord& contact, Kind kind);

// adifFileText: kinds File and Eqsl, every record followed by a line feed; empty for no records.
QString adifFileText(const QString& ownCallsign, const std::vector<LogRecord>& contacts, Kind kind);
// qrzRecordTexts: kind Qrz, one text per record.
QStringList qrzRecordTexts(const QString& ownCallsign, const std::vector<LogRecord>& contacts);

// The eQSL upload text: kind Eqsl with "<APP_EQSL_QTH_NICKNAME:n>nickname " before every "<eor>"
// (also when the nickname is empty).
QString eqslUploadText(const QString& ownCallsign, const std::vector<LogRecord>& contacts,
                       const QString& qthNickname);

} // namespace quokka::adif
