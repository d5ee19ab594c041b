// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace quokka::testnet {

// One spot of the Corvane feed, as the service lists it.
struct CorvaneSpot {
    QString callsign;
    QString actividad;
    QString fecha;
    QString lugar;
    QString tipo_lugar;
    QString created_at; // UTC, e.g. "2024-05-01T18:30:00.123Z"
};

} // namespace quokka::testnet
