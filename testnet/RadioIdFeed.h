// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "testnet/RadioIdUser.h"

#include <QByteArray>
#include <vector>

namespace quokka::testnet {

// The bodies the local RadioID serves.
class RadioIdFeed {
public:
    // {"count": n, "results": [{"id": 2140001, "callsign": …, "fname": …, "surname": …, "city": …,
    // "state": …, "country": …}, …]} for the registrations of `call` (exact), in order.
    static QByteArray dmrUsers(const std::vector<RadioIdUser>& users, const QString& call);
    // "RADIO_ID,CALLSIGN,FIRST_NAME,LAST_NAME,CITY,STATE,COUNTRY" and one row per registration;
    // a field with a comma, quote or line break is quoted.
    static QByteArray userCsv(const std::vector<RadioIdUser>& users);
};

} // namespace quokka::testnet
