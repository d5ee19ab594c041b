// SPDX-License-Identifier: GPL-3.0-or-later
#include "testnet/TestNetworkConfig.h"

namespace quokka::testnet {

// Lays a network out on consecutive hosts of one block: with masters = 2, host 1 is the directory
// and hosts 2 and 3 the masters. A count of zero or less leaves the master list empty.
TestNetworkConfig TestNetworkConfig::onBlock(const LoopbackBlock& block, int masters)
{
    TestNetworkConfig config;
    config.directoryAddress = block.host(1);
    for (int i = 0; i < masters; ++i) {
        MasterConfig master;
        master.name = QStringLiteral("Testnet %1").arg(i + 1);
        master.address = block.host(2 + i);
        config.masters.push_back(master);
    }
    return config;
}

} // namespace quokka::testnet
