// SPDX-License-Identifier: GPL-3.0-or-later
#include "rooms/CountryList.h"

#include <QSet>
#include <algorithm>

namespace quokka {

// Derives the country entries from the room directory and finds a room's entries by country. A set
// removes repeats, so "de" and "DE" yield one "DE"; it has no order of its own, hence the sort
// afterwards.
QStringList countryList(const RoomList& rooms, const QString& favouritesEntry)
{
    QSet<QString> entries{QString::fromLatin1(kCountryAll), QString::fromLatin1(kCountryQuokka), favouritesEntry};
    for (const RoomEntry& entry : rooms) {
        if (!entry.isLocal() && !entry.country.trimmed().isEmpty())
            entries.insert(entry.country.toUpper());
    }
    QStringList sorted(entries.begin(), entries.end());
    std::sort(sorted.begin(), sorted.end()); // UTF-16 code units: character-code order
    return sorted;
}

QStringList monitorFilterList(const QStringList& countries)
{
    QStringList values;
    values.reserve(countries.size());
    for (const QString& country : countries)
        values << QChar(0x3000) + country;
    return values;
}

RoomList entriesForRoom(const RoomList& rooms, const QStringList& countries, const QString& room)
{
    RoomList found;
    for (const RoomEntry& entry : rooms) {
        // Countries match in any case but room names only exactly: "DE" finds "de", while "Room"
        // does not find "room". Several matches keep the directory's order.
        if (entry.room == room && countries.contains(entry.country, Qt::CaseInsensitive))
            found << entry;
    }
    return found;
}

} // namespace quokka
