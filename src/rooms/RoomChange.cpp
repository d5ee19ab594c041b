// SPDX-License-Identifier: GPL-3.0-or-later
#include "rooms/RoomChange.h"

#include <utility>

namespace quokka {

// Turns a room-box value into a room change: roomToEnter rejects blank values, and changeRoom then
// runs the hooks in a fixed order.
std::optional<QString> roomToEnter(const QString& roomBoxValue)
{
    QString room = roomBoxValue.trimmed();
    if (room.isEmpty())
        return std::nullopt;
    return room;
}

RoomChanger::RoomChanger(Hooks hooks) : hooks_(std::move(hooks))
{
}

bool RoomChanger::changeRoom(const QString& roomBoxValue) const
{
    const std::optional<QString> room = roomToEnter(roomBoxValue);
    if (!room)
        return false;
    // Set before the connection is checked, so a room chosen while disconnected still becomes the
    // current one.
    if (hooks_.setCurrentRoom)
        hooks_.setCurrentRoom(*room);
    if (hooks_.isConnected && hooks_.isConnected()) {
        if (hooks_.sendPong)
            hooks_.sendPong(*room);
        if (hooks_.refreshOnline)
            hooks_.refreshOnline();
    }
    return true;
}

} // namespace quokka
