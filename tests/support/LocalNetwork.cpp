// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/LocalNetwork.h"

#include "support/QtApp.h"
#include "testnet/LoopbackBlock.h"

namespace quokka::test {

// Sets up a private network on loopback addresses and writes the configuration text that points a
// client at its first master. The settings must be complete before they are moved into the
// network, which the other methods then read.
LocalNetwork::LocalNetwork(const char* testName, const std::function<void(testnet::TestNetworkConfig&)>& configure)
{
    // Widgets need a QApplication; the network would otherwise make a plain core application.
    ensureApplication();
    testnet::TestNetworkConfig config = testnet::TestNetworkConfig::onBlock(testnet::LoopbackBlock::unique(testName));
    if (configure)
        configure(config);
    net_ = std::make_unique<testnet::TestNetwork>(std::move(config));
}

QString LocalNetwork::masterAddress() const
{
    return net_->config().masters.at(0).address.toString();
}

QByteArray LocalNetwork::servicesSection() const
{
    return net_->servicesSection().toUtf8();
}

QByteArray LocalNetwork::configFor(const QByteArray& defaults, const QByteArray& extra) const
{
    // The lines of `defaults` come before any other header and so still belong to [DEFAULTS],
    // while `extra` has to open its own section.
    return "[DEFAULTS]\nmaster = " + masterAddress().toUtf8() + "\n" + defaults + "\n" + extra + "\n" + servicesSection();
}

} // namespace quokka::test
