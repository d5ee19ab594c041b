// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rooms/RoomEntry.h"

#include <QString>
#include <QStringList>

namespace quokka {

// Entries of the country box that are not countries.
inline constexpr char kCountryAll[] = "ALL";       // every room
inline constexpr char kCountryQuokka[] = "QUOKKA"; // the network's own rooms (type "local")

// The country box's entries: the distinct upper-case countries of the rooms that are not local,
// plus "ALL", "QUOKKA" and the favourites entry (COMBO_FAV in the interface language), sorted by
// character code. Rooms without a country add no entry.
QStringList countryList(const RoomList& rooms, const QString& favouritesEntry);

// values: the monitor's country filter, the same entries each preceded by U+3000.
QStringList monitorFilterList(const QStringList& countries);

// entriesForRoom: the directory entries of one of `countries` (lower case) whose room name is exactly
// `room`. Empty when the room belongs to none of them.
RoomList entriesForRoom(const RoomList& rooms, const QStringList& countries, const QString& room);

} // namespace quokka
