// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "testnet/LinkImpairment.h"
#include "testnet/RoomInfo.h"

#include <QHostAddress>
#include <QString>
#include <chrono>
#include <vector>

namespace quokka::testnet {

struct MasterConfig {
    QString name;                                 // display name in masters.json
    QHostAddress address;                         // its own loopback address
    quint16 udpPort = 6667;
    quint16 httpsPort = 9443;                     // the client's master_https_port
    std::vector<RoomInfo> rooms = RoomInfo::defaults();
    std::chrono::milliseconds pingInterval{5000}; // must stay below the client's 15 s limit
    std::chrono::milliseconds stationTimeout{60000}; // a station silent this long is dropped; 0: never
    std::chrono::milliseconds transmissionTimeout{2000}; // an unended transmission leaves active.json
    LinkImpairment impairment;                    // the UDP link's delay, jitter, loss …; none by default
};

} // namespace quokka::testnet
