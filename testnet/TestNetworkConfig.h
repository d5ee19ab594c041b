// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "testnet/BotConfig.h"
#include "testnet/LoopbackBlock.h"
#include "testnet/MasterConfig.h"
#include "testnet/QrzStation.h"
#include "testnet/RadioIdUser.h"

#include <QHostAddress>
#include <QString>
#include <vector>

namespace quokka::testnet {

struct TestNetworkConfig {
    QHostAddress directoryAddress;
    quint16 directoryPort = 8443;
    std::vector<MasterConfig> masters;
    std::vector<BotConfig> bots;
    // The web services (QRZ pages and pictures, RadioID) on directoryAddress:webPort.
    quint16 webPort = 8444;
    std::vector<QrzStation> qrzStations;
    std::vector<RadioIdUser> radioIdUsers; // the bots with a DMR ID are registered too, after these
    // APRS-IS (TCP); a null address means the directory's.
    QHostAddress aprsIsAddress;
    quint16 aprsIsPort = 14580;
    // eQSL upload and QRZ logbook API (HTTPS) on the directory's address; 0: any free port.
    quint16 logbookPort = 0;
    quint16 corvanePort = 8445; // the Corvane service, on directoryAddress
    QString certificateDir; // where ca.pem, server.pem and server.key go; empty: a private temporary dir

    // Directory host on host(1), masters "Testnet N" on host(2), host(3) … with the default rooms,
    // no bots.
    static TestNetworkConfig onBlock(const LoopbackBlock& block, int masters = 1);
};

} // namespace quokka::testnet
