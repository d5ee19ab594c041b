// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace quokka::testnet {

// A spot form posted to /api/crear-actividad/, byte for byte.
struct CorvanePost {
    QByteArray contentType;
    QByteArray body;
};

} // namespace quokka::testnet
