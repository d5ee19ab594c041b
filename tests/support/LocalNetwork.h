// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "testnet/TestNetwork.h"

#include <QByteArray>
#include <memory>

namespace quokka::test {

// A local Quokka network for one test, on loopback addresses of its own (so tests run in parallel),
// and the config.ini lines that point a client at it.
class LocalNetwork {
public:
    // `configure` may change the network (bots, rooms, ping interval) before it starts.
    explicit LocalNetwork(const char* testName,
                          const std::function<void(testnet::TestNetworkConfig&)>& configure = {});

    testnet::TestNetwork& net() { return *net_; }
    testnet::MasterControl& master() { return net_->master(0); }
    QString masterAddress() const;
    // APRS-IS: the client's [APRS] host and port are aprsIs().host() and aprsIs().port().
    testnet::AprsIsControl& aprsIs() { return net_->aprsIs(); }
    // eQSL and QRZ logbook, which servicesSection() names.
    testnet::LogbookServices& logbook() { return net_->logbook(); }

    // `[SERVICES]` only: the client's master stays whatever the rest of the file says.
    QByteArray servicesSection() const;
    // A whole config.ini: `extra` (which must not hold [DEFAULTS]) plus DEFAULTS naming this master.
    QByteArray configFor(const QByteArray& defaults, const QByteArray& extra = {}) const;

private:
    std::unique_ptr<testnet::TestNetwork> net_;
};

} // namespace quokka::test
