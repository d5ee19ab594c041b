// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/Adif.h"

#include "logbook/AdifWriter.h"

#include <algorithm>

namespace quokka::adif {
namespace {

// Builds ADIF text from logbook records, leaving the record layout to AdifWriter. The functions
// for whole logs and single records differ in the kind they pass, in what precedes the record end
// and in whether records are joined or kept apart. Control also runs the other way: the writer
// calls qsoDate and timeOn for dates and times that are not in its plain two-digit form.
bool allDigits(QStringView text)
{
    return !text.isEmpty()
        && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// Pads a single digit, "5" to "05"; the callers have already ruled out empty and longer parts.
QString twoDigits(QStringView part)
{
    return part.size() == 1 ? QLatin1Char('0') + part.toString() : part.toString();
}

} // namespace

QString field(const char* name, const QString& value)
{
    QString out;
    AdifWriter::appendField(out, QLatin1StringView(name), value);
    return out;
}

// The strict path needs three all-digit parts with a four-digit year: "5/3/2024" splits into 5, 3
// and 2024 and gives "20240305".
QString qsoDate(const QString& date)
{
    const QString trimmed = date.trimmed();
    const QList<QStringView> parts = QStringView(trimmed).split(QLatin1Char('/'));
    if (parts.size() == 3 && parts[0].size() <= 2 && parts[1].size() <= 2 && parts[2].size() == 4
        && allDigits(parts[0]) && allDigits(parts[1]) && allDigits(parts[2]))
        return parts[2].toString() + twoDigits(parts[1]) + twoDigits(parts[0]);
    // Anything else keeps the historic rearrangement: year part, then month, then day.
    QString plain = trimmed;
    // Cuts by position, as if the digits were day, month, year: "05/03/24" becomes "050324" and
    // then "240305". Text too short for a cut adds nothing for it.
    plain.remove(QLatin1Char('/'));
    return plain.mid(4) + plain.mid(2, 2) + plain.left(2);
}

QString timeOn(const QString& time)
{
    const QString trimmed = time.trimmed();
    const QList<QStringView> parts = QStringView(trimmed).split(QLatin1Char(':'));
    if (parts.size() == 2 && parts[0].size() <= 2 && parts[1].size() <= 2 && allDigits(parts[0]) && allDigits(parts[1]))
        return twoDigits(parts[0]) + twoDigits(parts[1]);
    // Other shapes just lose their colons, so "14:07:30" gives "140730".
    QString plain = trimmed;
    plain.remove(QLatin1Char(':'));
    return plain;
}

QString record(const QString& ownCallsign, const LogRecord& contact, Kind kind)
{
    return AdifWriter(ownCallsign, kind).recordText(contact);
}

QString adifFileText(const QString& ownCallsign, const std::vector<LogRecord>& contacts, Kind kind)
{
    AdifWriter writer(ownCallsign, kind);
    writer.reserve(static_cast<qsizetype>(contacts.size()));
    for (const LogRecord& contact : contacts)
        writer.append(contact);
    return writer.take();
}

// Uses recordText instead of append, so each text stands alone without a line feed and sits at the
// same index as its contact.
QStringList qrzRecordTexts(const QString& ownCallsign, const std::vector<LogRecord>& contacts)
{
    const AdifWriter writer(ownCallsign, Kind::Qrz);
    QStringList out;
    out.reserve(static_cast<qsizetype>(contacts.size()));
    for (const LogRecord& contact : contacts)
        out.append(writer.recordText(contact));
    return out;
}

// With the nickname "Home" each record ends in "<APP_EQSL_QTH_NICKNAME:4>Home <eor>" and a line
// feed.
QString eqslUploadText(const QString& ownCallsign, const std::vector<LogRecord>& contacts,
                       const QString& qthNickname)
{
    // The tag goes before each record's own end, not by replacing "<eor>" in the text: a comment
    // that happens to contain "<eor>" stays as typed and its length stays right.
    AdifWriter writer(ownCallsign, Kind::Eqsl, field("APP_EQSL_QTH_NICKNAME", qthNickname) + QLatin1Char(' '));
    writer.reserve(static_cast<qsizetype>(contacts.size()));
    for (const LogRecord& contact : contacts)
        writer.append(contact);
    return writer.take();
}

} // namespace quokka::adif
