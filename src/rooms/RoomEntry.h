// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

namespace quokka {

// One room of a master's directory, as the master sent it (names are trimmed and upper-cased only
// where they are shown).
struct RoomEntry {
    QString room;
    QString country; // lower case by the master's contract
    QString type;    // "local" for the network's own rooms

    bool isLocal() const { return type == QLatin1String("local"); }
    // The name the room boxes show.
    QString shownName() const { return room.trimmed().toUpper(); }

    bool operator==(const RoomEntry&) const = default;
};

// The room directory of the current master.
using RoomList = QList<RoomEntry>;

} // namespace quokka
