// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/FileAudioDevice.h"
#include "audio/LevelMeter.h"
#include "link/ActivityState.h"
#include "link/ActivityTimer.h"
#include "link/LinkController.h"
#include "link/LinkSession.h"
#include "support/QtApp.h"
#include "testnet/TestNetwork.h"
#include "testnet/Wire.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace quokka::test {

inline testnet::LoopbackBlock blockForThisTest()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return testnet::LoopbackBlock::unique(QString::fromLatin1(info->test_suite_name()) + '.' +
                                          QString::fromLatin1(info->name()));
}

// Short waits, so that tests of the reconnect cycle run in about a second.
inline LinkTimings quickTimings()
{
    using namespace std::chrono_literals;
    LinkTimings t;
    t.loginDelay = 50ms;
    t.pingTimeout = 600ms;
    t.watchdogInterval = 100ms;
    t.lossGrace = 100ms;
    t.reconnectDelay = 300ms;
    t.autoStartDelay = 100ms;
    return t;
}

// The client's link as the application wires it, against a local network whose master pings
// every 200 ms, playing into a file.
struct ClientLink {
    explicit ClientLink(testnet::TestNetworkConfig config, LinkTimings timings = quickTimings())
        : net((ensureApplication(), adjust(std::move(config)))), timer(activity, meter),
          link(timer, meter, timings)
    {
        link.setIdentity({"NOCALL", "1234", "Hola", 2140258});
        link.setMaster(master().address().toString());
        link.setRoomBox([this] { return roomBox; });
    }
    explicit ClientLink(LinkTimings timings = quickTimings())
        : ClientLink(testnet::TestNetworkConfig::onBlock(blockForThisTest()), timings)
    {
    }

    static testnet::TestNetworkConfig adjust(testnet::TestNetworkConfig config)
    {
        for (auto& m : config.masters)
            m.pingInterval = std::chrono::milliseconds(200);
        return config;
    }

    testnet::MasterControl& master() { return net.master(0); }

    // Connects and waits until the master knows the client and its room.
    bool connectAndJoin(const QString& room = QStringLiteral("TEST"))
    {
        roomBox = room;
        if (!link.connectToMaster())
            return false;
        return waitFor([&] {
            const auto station = master().station("NOCALL");
            return station && station->room == room;
        });
    }
    quint16 clientPort() { return master().station("NOCALL") ? master().station("NOCALL")->port : 0; }
    QHostAddress clientAddress() { return master().station("NOCALL")->address; }

    void inject(const QByteArray& datagram) { master().sendTo(clientAddress(), clientPort(), datagram); }

    FileAudioDevice audio;
    testnet::TestNetwork net;
    ActivityState activity;
    LevelMeter meter;
    ActivityTimer timer;
    LinkController link;
    QString roomBox = QStringLiteral("TEST");
};

inline int countFrom(const std::vector<testnet::ReceivedDatagram>& all, const char* prefix, quint16 port = 0)
{
    return int(std::count_if(all.begin(), all.end(), [&](const testnet::ReceivedDatagram& d) {
        return d.startsWith(prefix) && (port == 0 || d.senderPort == port);
    }));
}

// Everything injected before this returns has been through the receive thread, and the reports
// it made have reached the GUI thread.
inline void drain(ClientLink& c)
{
    const quint16 port = c.clientPort();
    const int infos = countFrom(c.master().received().all(), "INFO", port);
    c.inject(testnet::Wire::ack());
    EXPECT_TRUE(c.master().received().waitUntil([&](const auto& all) { return countFrom(all, "INFO", port) > infos; }, std::chrono::seconds(5)));
    processEventsFor(30);
}

} // namespace quokka::test
