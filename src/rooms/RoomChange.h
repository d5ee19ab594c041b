// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace quokka {

// The room a room-box value asks to enter: the value trimmed, or nothing when it is blank.
std::optional<QString> roomToEnter(const QString& roomBoxValue);

// changeRoom: makes the room box's room the current room
// and, while connected, tells the master at once and refreshes the online list. The state it
// changes belongs to others, reached through the hooks; a hook left empty is skipped.
class RoomChanger {
public:
    struct Hooks {
        std::function<void(const QString& room)> setCurrentRoom; // currentRoom's owner
        std::function<bool()> isConnected;
        std::function<void(const QString& room)> sendPong;        // moves the session to the room
        std::function<void()> refreshOnline;                      // the online-stations refresh
    };

    explicit RoomChanger(Hooks hooks);

    // True when the value named a room, which is now the current room.
    bool changeRoom(const QString& roomBoxValue) const;

private:
    Hooks hooks_;
};

} // namespace quokka
