// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rooms/DirectoryPrivileges.h"
#include "rooms/RoomEntry.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace quokka {

// The room the DEVTEST privilege adds.
inline constexpr char kDevtestRoom[] = "DEVTEST";

// Everything the room boxes are filled from.
struct RoomBoxContext {
    RoomList rooms;           // the current master's room directory
    QStringList favourites;   // the current master's favourite rooms
    QString favouritesEntry;  // COMBO_FAV in the interface language
    QString autoConnectRoom;  // [AUTO] room
    QString callsign;         // own callsign
    DirectoryPrivileges privileges;
};

// What choicesForEntry puts into the main page's room box and the settings page's auto-start box.
struct RoomBoxChoices {
    QStringList rooms;             // distinct, in character-code order
    QString selected;              // empty: nothing (only when `rooms` is empty)
    QStringList autoStartRooms;    // the empty name, then every room of the directory
    QString autoStartSelected;     // empty: the empty entry

    bool operator==(const RoomBoxChoices&) const = default;
};

// The auto-start box's choices (also the scan-list editor's): an empty name, then every room of
// the directory, distinct and sorted.
QStringList autoStartRooms(const RoomList& rooms);

// The auto-start room as the directory names it, or empty when it is not there (the chooser then
// shows the empty entry). Compared the way the master compares rooms: trimmed, case ignored.
QString autoStartRoom(const RoomList& rooms, const QString& autoConnectRoom);

// The rooms a country-box entry shows: "ALL" every room, "QUOKKA" the local ones, the favourites
// entry those favourites the directory still offers, any other entry the rooms of that country;
// plus DEVTEST for its callsign. Distinct and sorted.
QStringList roomsShown(const RoomBoxContext& context, const QString& entry);

// choicesForEntry: fill both boxes for a country-box entry. On a first load the auto-start room is
// selected when the directory has it; otherwise the first room. Filling the boxes changes no room.
RoomBoxChoices choicesForEntry(const RoomBoxContext& context, const QString& entry, bool initialLoad);

// countryChanged: the boxes for the chosen entry, and the room then to enter (its first room, or
// nothing when the entry shows no room).
struct CountryChange {
    RoomBoxChoices boxes;
    std::optional<QString> enter;
};
CountryChange countryChanged(const RoomBoxContext& context, const QString& entry);

} // namespace quokka
