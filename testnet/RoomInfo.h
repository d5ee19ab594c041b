// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <vector>

namespace quokka::testnet {

// One entry of a master's room directory.
struct RoomInfo {
    QString room;
    QString country;                 // lower case
    QString type = QStringLiteral("country"); // "local" for the network's own rooms

    // A small directory with local rooms, three countries and a name longer than 8 characters.
    static std::vector<RoomInfo> defaults();
};

} // namespace quokka::testnet
