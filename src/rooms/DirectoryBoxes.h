// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rooms/RoomChoices.h"

#include <QString>
#include <QStringList>

namespace quokka {

// Everything a room-directory load rebuilds, for the widgets to show as it stands.
struct DirectoryBoxes {
    QStringList countries;      // for the country box
    QString countrySelected;    // "ALL"
    QStringList monitorFilter;  // values, for the monitor's country filter
    RoomBoxChoices rooms;       // the room box and the auto-start box, as for "ALL"

    bool operator==(const DirectoryBoxes&) const = default;
};

// The lists after a load of the room directory that was not empty (RoomDirectory::roomsReady).
DirectoryBoxes boxesAfterLoad(const RoomBoxContext& context, bool initialLoad);

} // namespace quokka
