// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <chrono>

namespace quokka::testnet {

// One datagram as a master received it.
struct ReceivedDatagram {
    QHostAddress sender;
    quint16 senderPort = 0;
    QByteArray data;
    std::chrono::steady_clock::time_point at;

    bool startsWith(const char* prefix) const { return data.startsWith(prefix); }
};

} // namespace quokka::testnet
