// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/IniDocument.h"
#include "config/Services.h"
#include "support/LocalNetwork.h"

#include <gtest/gtest.h>

namespace quokka::test {

// The local network of one test with only what the cluster needs (directory host and the Corvane
// service, no master), and the client's services pointed at it.
struct CorvaneNetwork {
    LocalNetwork network{::testing::UnitTest::GetInstance()->current_test_info()->name(),
                         [](testnet::TestNetworkConfig& config) { config.masters.clear(); }};
    Services services = Services::fromDocument(IniDocument::parse(network.net().servicesSection()), QString());

    testnet::CorvaneControl& corvane() { return network.net().corvane(); }
};

inline testnet::CorvaneSpot spot(const char* callsign, const char* activityText, const char* createdAtUtc = "2024-05-01T18:30:00.123Z")
{
    return {QString::fromUtf8(callsign), QString::fromUtf8(activityText), QStringLiteral("01/05/2024"),
            QStringLiteral("TG 91"), QStringLiteral("DMR"), QString::fromLatin1(createdAtUtc)};
}

} // namespace quokka::test
