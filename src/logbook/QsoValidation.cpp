// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/QsoValidation.h"

#include <QDate>
#include <QRegularExpression>

namespace quokka {

// Checks the contact fields typed by the operator and brings them into the form in which they are
// stored. checkQsoFields() runs the tests in a fixed order and stops at the first failure, while
// recordToStore() uses the same normalizing functions, so a value that passed is stored in the
// form that was tested. The ADIF band table serves both the range test and adifBandOrder().
// Failures are compared by the characters of textKey, not by its address, since equal literals may
// lie at different addresses.
bool QsoCheckFailure::operator==(const QsoCheckFailure& other) const
{
    return qstrcmp(textKey, other.textKey) == 0 && focus == other.focus;
}

std::optional<QString> normalizedDate(const QString& date)
{
    // The pattern only fixes the shape and the digit counts; whether the day exists is left to
    // QDate. Being static, it is built once and reused.
    static const QRegularExpression form(QStringLiteral(R"(^([0-9]{1,2})/([0-9]{1,2})/([0-9]{4})$)"));
    const QRegularExpressionMatch match = form.match(date.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    // QDate takes year, month, day, hence the reversed captures: "5/3/2024" gives QDate(2024, 3,
    // 5) and comes back as "05/03/2024". For 30/02/2024 the date is invalid and nothing is
    // returned.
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
    // Upper limits are enough, as the pattern lets no sign through. "7:5" passes and becomes
    // "07:05", while "24:00" stops here.
    if (hours > 23 || minutes > 59)
        return std::nullopt;
    return QStringLiteral("%1:%2").arg(hours, 2, 10, QLatin1Char('0')).arg(minutes, 2, 10, QLatin1Char('0'));
}

namespace {

// The bands of the ADIF standard with their edges in MHz. The export writes the band as typed, so a
// band not in this list, or a frequency outside it, would make the contact invalid ADIF.
struct AdifBand {
    const char* name;
    double lowerMhz;
    double upperMhz;
};
// The order of the rows is part of the result of adifBandOrder(), so a new band belongs at its
// place by wavelength, not at the end. The 5m row starts just above 54 MHz because 54.0 itself is
// the upper edge of 6m.
constexpr AdifBand kAdifBands[] = {
    {"2190m", 0.1357, 0.1378},  {"630m", 0.472, 0.479},     {"560m", 0.501, 0.504},    {"160m", 1.8, 2.0},
    {"80m", 3.5, 4.0},          {"60m", 5.06, 5.45},        {"40m", 7.0, 7.3},         {"30m", 10.1, 10.15},
    {"20m", 14.0, 14.35},       {"17m", 18.068, 18.168},    {"15m", 21.0, 21.45},      {"12m", 24.890, 24.99},
    {"10m", 28.0, 29.7},        {"8m", 40.0, 45.0},         {"6m", 50.0, 54.0},        {"5m", 54.000001, 69.9},
    {"4m", 70.0, 71.0},         {"2m", 144.0, 148.0},       {"1.25m", 222.0, 225.0},   {"70cm", 420.0, 450.0},
    {"33cm", 902.0, 928.0},     {"23cm", 1240.0, 1300.0},   {"13cm", 2300.0, 2450.0},  {"9cm", 3300.0, 3500.0},
    {"6cm", 5650.0, 5925.0},    {"3cm", 10000.0, 10500.0},  {"1.25cm", 24000.0, 24250.0}, {"6mm", 47000.0, 47200.0},
    {"4mm", 75500.0, 81000.0},  {"2.5mm", 119980.0, 123000.0}, {"2mm", 134000.0, 149000.0}, {"1mm", 241000.0, 250000.0},
    {"submm", 300000.0, 7500000.0},
};

const AdifBand* adifBand(const QString& band)
{
    const QString typed = band.trimmed();
    for (const AdifBand& known : kAdifBands) {
        // The whole name must match apart from case: "40M" finds 40m, but "40" finds nothing. The
        // returned pointer leads into the static table, so it stays valid and can be used to
        // compute an index.
        if (typed.compare(QLatin1String(known.name), Qt::CaseInsensitive) == 0)
            return &known;
    }
    return nullptr;
}

} // namespace

int adifBandOrder(const QString& band)
{
    const AdifBand* known = adifBand(band);
    // Subtracting the start of the array turns the pointer into an index: 2190m gives 0 and 160m,
    // the fourth row, gives 3.
    return known ? int(known - std::begin(kAdifBands)) : -1;
}

std::optional<QString> normalizedFrequency(const QString& frequencyMhz)
{
    // A decimal comma, as many keyboards and locales write it, is the same number.
    const QString typed = frequencyMhz.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    // Digits are needed on at least one side of the point, so "7", "7." and ".5" pass. Signs and
    // exponents do not, nor does "1.234,5", which holds two points once the comma is replaced.
    // Zero has a valid shape and is refused by the value test.
    static const QRegularExpression form(QStringLiteral(R"(^([0-9]+(\.[0-9]*)?|\.[0-9]+)$)"));
    if (!form.match(typed).hasMatch() || typed.toDouble() <= 0.0)
        return std::nullopt;
    return typed;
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
    // The lookup comes before the frequency tests because they need the edges of this row; past
    // the null check the pointer can be used freely.
    const AdifBand* band = adifBand(fields.band);
    if (!band)
        return QsoCheckFailure{"BAND_INVALID", QsoField::Band};
    if (fields.frequencyMhz.trimmed().isEmpty())
        return QsoCheckFailure{"ENTER_FRECUENCY", QsoField::Frequency};
    const std::optional<QString> frequency = normalizedFrequency(fields.frequencyMhz);
    if (!frequency)
        return QsoCheckFailure{"FRECUENCY_INVALID", QsoField::Frequency};
    const double mhz = frequency->toDouble();
    // Both edges belong to the band: for 40m, 7.0 and 7.3 pass and 7.31 is out of band.
    if (mhz < band->lowerMhz || mhz > band->upperMhz)
        return QsoCheckFailure{"FRECUENCY_OUT_OF_BAND", QsoField::Frequency};
    return std::nullopt;
}

LogRecord recordToStore(const LogRecord& fields)
{
    LogRecord record;
    record.id = fields.id;
    record.callsign = fields.callsign.trimmed();
    record.name = fields.name.trimmed();
    // Where a value cannot be normalized, the trimmed text is kept instead, so a record that did
    // not go through checkQsoFields() loses nothing but its outer blanks. The frequency below is
    // treated the same way.
    record.date = normalizedDate(fields.date).value_or(fields.date.trimmed());
    record.time = normalizedTime(fields.time).value_or(fields.time.trimmed());
    record.band = fields.band.trimmed();
    record.comment = fields.comment.trimmed();
    record.frequencyMhz = normalizedFrequency(fields.frequencyMhz).value_or(fields.frequencyMhz.trimmed());
    return record;
}

QString duplicateContactQuestion(const QString& registeredContactText, const LogRecord& earliest)
{
    // The callsign follows the given text directly, so any space or line break between them has to
    // be part of that text.
    return registeredContactText + earliest.callsign + QStringLiteral("\n\nFecha: ") + earliest.date
        + QStringLiteral("\nHora: ") + earliest.time + QStringLiteral("\nBanda: ") + earliest.band
        + QStringLiteral("\n\n¿ Desea continuar ?");
}

} // namespace quokka
