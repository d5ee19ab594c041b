// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHostAddress>
#include <QString>

namespace quokka::testnet {

// A station logged in to a master, as the master knows it.
struct StationInfo {
    QString call;
    QHostAddress address;
    quint16 port = 0;
    QString room;    // from its latest PONG; empty until the first
    QString device;  // from its INFO; empty until then
    QString version;
    QString message; // from its latest PMSG
};

} // namespace quokka::testnet
