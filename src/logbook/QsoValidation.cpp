// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/QsoValidation.h"

#include <QDate>
#include <QRegularExpression>

namespace quokka {

bool QsoCheckFailure::operator==(const QsoCheckFailure& other) const
{
    return qstrcmp(textKey, other.textKey) == 0 && focus == other.focus;
}

std::optional<QString> normalizedDate(const QString& date)
{
    static const QRegularExpression form(QStringLiteral(R"(^([0-9]{1,2})/([0-9]{1,2})/([0-9]{4})$)"));
    const QRegularExpressionMatch match = form.match(date.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const QDate parsed(match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt());
    if (!parsed.isValid() || parsed.year() < 1)
        return std::nullopt;
    return parsed.toString(QStringLiteral("dd/MM/yyyy"));
}

std::optional<QString> normalizedTime(const QString& time)
{
    static const QRegularExpression form(QStringLiteral(R"(^([0-9]{1,2}):([0-9]{1,2})$)"));
    const QRegularExpressionMatch match = form.match(time.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const int hours = match.captured(1).toInt();
    const int minutes = match.captured(2).toInt();
    if (hours > 23 || minutes > 59)
        return std::nullopt;
    return QStringLiteral("%1:%2").arg(hours, 2, 10, QLatin1Char('0')).arg(minutes, 2, 10, QLatin1Char('0'));
}

std::optional<QsoCheckFailure> checkQsoFields(const LogRecord& fields)
{
    // Every character of the callsign counts, blanks included.
    if (fields.callsign.size() < 4)
        return QsoCheckFailure{"NO_CALLSIGN", QsoField::Callsign};
    if (!normalizedDate(fields.date))
        return QsoCheckFailure{"DATE_INVALID", QsoField::Date};
    if (!normalizedTime(fields.time))
        return QsoCheckFailure{"TIME_INVALID", QsoField::Time};
    // Blanks alone would be stored as an empty value, so they count as empty.
    if (fields.band.trimmed().isEmpty())
        return QsoCheckFailure{"ENTER_BAND", QsoField::Band};
    if (fields.frequencyMhz.trimmed().isEmpty())
        return QsoCheckFailure{"ENTER_FRECUENCY", QsoField::Frequency};
    return std::nullopt;
}

LogRecord recordToStore(const LogRecord& fields)
{
    LogRecord record;
    record.id = fields.id;
    record.callsign = fields.callsign.trimmed();
    record.name = fields.name.trimmed();
    record.date = normalizedDate(fields.date).value_or(fields.date.trimmed());
    record.time = normalizedTime(fields.time).value_or(fields.time.trimmed());
    record.band = fields.band.trimmed();
    record.comment = fields.comment.trimmed();
    record.frequencyMhz = fields.frequencyMhz.trimmed();
    return record;
}

QString duplicateContactQuestion(const QString& registeredContactText, const LogRecord& earliest)
{
    return registeredContactText + earliest.callsign + QStringLiteral("\n\nFecha: ") + earliest.date
        + QStringLiteral("\nHora: ") + earliest.time + QStringLiteral("\nBanda: ") + earliest.band
        + QStringLiteral("\n\n¿ Desea continuar ?");
}

} // namespace quokka
