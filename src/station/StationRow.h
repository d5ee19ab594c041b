// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace quokka {

// One row of the RadioID user file, by column: DMR ID, callsign, first name, last name, city,
// state, country. A row with fewer columns has the missing ones empty.
struct StationRow {
    QString id;
    QString callsign;
    QString firstName;
    QString lastName;
    QString city;
    QString state;
    QString country;
};

} // namespace quokka
