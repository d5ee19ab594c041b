// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/RadioIdEntry.h"

namespace quokka {
namespace {

// Cut to `count` characters, never through the middle of a surrogate pair.
QString firstCharacters(const QString& text, qsizetype count)
{
    qsizetype units = 0;
    for (qsizetype n = 0; n < count && units < text.size(); ++n)
        units += (text.at(units).isHighSurrogate() && units + 1 < text.size()) ? 2 : 1;
    return text.left(units);
}

} // namespace

RadioIdEntry RadioIdEntry::fromRow(const StationRow& row)
{
    const QChar blank(QLatin1Char(' '));
    return {row.id,
            firstCharacters(row.firstName + blank + row.lastName, 40),
            firstCharacters(row.city + blank + row.state + blank + row.country, 70),
            row.firstName.trimmed()};
}

RadioIdEntry RadioIdEntry::unknown(const QString& noIdCallText)
{
    return {noIdCallText, noIdCallText, QString(), noIdCallText};
}

} // namespace quokka
