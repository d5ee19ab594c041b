// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/Adif.h"

namespace quokka::adif {
namespace {

constexpr qsizetype kRecordSizeGuess = 260;

qsizetype characterCount(const QString& value)
{
    qsizetype count = value.size();
    for (const QChar c : value) {
        if (c.isLowSurrogate())
            --count;
    }
    return count;
}

void appendField(QString& out, QLatin1StringView name, const QString& value)
{
    out += QLatin1Char('<');
    out += name;
    out += QLatin1Char(':');
    out += QString::number(characterCount(value));
    out += QLatin1Char('>');
    out += value;
}

bool allDigits(QStringView text)
{
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return !text.isEmpty();
}

QString twoDigits(QStringView part)
{
    return part.size() == 1 ? QLatin1Char('0') + part.toString() : part.toString();
}

// A whole record without the terminating tag, so that the eQSL nickname goes in before it.
void appendRecordFields(QString& out, const QString& ownCallsign, const LogRecord& contact, Kind kind)
{
    appendField(out, QLatin1StringView("station_callsign"), ownCallsign);
    appendField(out, QLatin1StringView("call"), contact.callsign.trimmed());
    appendField(out, QLatin1StringView("qso_date"), qsoDate(contact.date));
    appendField(out, QLatin1StringView("time_on"), timeOn(contact.time));
    appendField(out, QLatin1StringView("band"), contact.band.trimmed());
    appendField(out, QLatin1StringView("freq"), contact.frecuency.trimmed());
    appendField(out, QLatin1StringView("mode"), QStringLiteral("DIGITALVOICE"));
    appendField(out, QLatin1StringView("rst_rcvd"), QStringLiteral("59"));
    appendField(out, QLatin1StringView("rst_sent"), QStringLiteral("59"));
    appendField(out, QLatin1StringView("tx_pwr"), QStringLiteral("5"));
    appendField(out, kind == Kind::Eqsl ? QLatin1StringView("qslmsg") : QLatin1StringView("comment"),
                contact.comment.trimmed());
}

constexpr QLatin1StringView kEor("<eor>");

} // namespace

QString field(const char* name, const QString& value)
{
    QString out;
    appendField(out, QLatin1StringView(name), value);
    return out;
}

QString qsoDate(const QString& date)
{
    const QString trimmed = date.trimmed();
    const QList<QStringView> parts = QStringView(trimmed).split(QLatin1Char('/'));
    if (parts.size() == 3 && parts[0].size() <= 2 && parts[1].size() <= 2 && parts[2].size() == 4
        && allDigits(parts[0]) && allDigits(parts[1]) && allDigits(parts[2]))
        return parts[2].toString() + twoDigits(parts[1]) + twoDigits(parts[0]);
    // Anything else keeps the historic rearrangement: year part, then month, then day.
    QString plain = trimmed;
    plain.remove(QLatin1Char('/'));
    return plain.mid(4) + plain.mid(2, 2) + plain.left(2);
}

QString timeOn(const QString& time)
{
    const QString trimmed = time.trimmed();
    const QList<QStringView> parts = QStringView(trimmed).split(QLatin1Char(':'));
    if (parts.size() == 2 && parts[0].size() <= 2 && parts[1].size() <= 2 && allDigits(parts[0]) && allDigits(parts[1]))
        return twoDigits(parts[0]) + twoDigits(parts[1]);
    QString plain = trimmed;
    plain.remove(QLatin1Char(':'));
    return plain;
}

QString record(const QString& ownCallsign, const LogRecord& contact, Kind kind)
{
    QString out;
    out.reserve(kRecordSizeGuess);
    appendRecordFields(out, ownCallsign, contact, kind);
    out += kEor;
    return out;
}

QString crear_adif(const QString& ownCallsign, const std::vector<LogRecord>& contacts, Kind kind)
{
    QString out;
    out.reserve(static_cast<qsizetype>(contacts.size()) * kRecordSizeGuess);
    for (const LogRecord& contact : contacts) {
        appendRecordFields(out, ownCallsign, contact, kind);
        out += kEor;
        out += QLatin1Char('\n');
    }
    return out;
}

QStringList crear_adif_tuple(const QString& ownCallsign, const std::vector<LogRecord>& contacts)
{
    QStringList out;
    out.reserve(static_cast<qsizetype>(contacts.size()));
    for (const LogRecord& contact : contacts)
        out.append(record(ownCallsign, contact, Kind::Qrz));
    return out;
}

QString eqslUploadText(const QString& ownCallsign, const std::vector<LogRecord>& contacts,
                       const QString& qthNickname)
{
    // The tag goes before each record's own end, not by replacing "<eor>" in the text: a comment
    // that happens to contain "<eor>" stays as typed and its length stays right.
    const QString nicknameTag = field("APP_EQSL_QTH_NICKNAME", qthNickname) + QLatin1Char(' ');
    QString out;
    out.reserve(static_cast<qsizetype>(contacts.size()) * (kRecordSizeGuess + nicknameTag.size()));
    for (const LogRecord& contact : contacts) {
        appendRecordFields(out, ownCallsign, contact, Kind::Eqsl);
        out += nicknameTag;
        out += kEor;
        out += QLatin1Char('\n');
    }
    return out;
}

} // namespace quokka::adif
