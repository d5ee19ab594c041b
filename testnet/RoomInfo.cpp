// SPDX-License-Identifier: GPL-3.0-or-later
#include "testnet/RoomInfo.h"

namespace quokka::testnet {

// Builds the default directory afresh on each call, so a caller may change its copy. Entries give
// room, country and type in that order; ARGENTINA, with 9 letters, is the long name.
std::vector<RoomInfo> RoomInfo::defaults()
{
    return {
        {QStringLiteral("TEST"), QStringLiteral("quokka"), QStringLiteral("local")},
        {QStringLiteral("LOCAL1"), QStringLiteral("quokka"), QStringLiteral("local")},
        {QStringLiteral("SPAIN"), QStringLiteral("spain"), QStringLiteral("country")},
        {QStringLiteral("MEXICO"), QStringLiteral("mexico"), QStringLiteral("country")},
        {QStringLiteral("ARGENTINA"), QStringLiteral("argentina"), QStringLiteral("country")},
    };
}

} // namespace quokka::testnet
