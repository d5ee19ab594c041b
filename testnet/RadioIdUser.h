// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace quokka::testnet {

// A registration of the local RadioID: one row of /static/user.csv, one result of
// /api/dmr/user/?callsign=. A callsign may have several.
struct RadioIdUser {
    quint32 id = 0;
    QString call;
    QString firstName = {};
    QString lastName = {};
    QString city = {};
    QString state = {};
    QString country = {};
};

} // namespace quokka::testnet
