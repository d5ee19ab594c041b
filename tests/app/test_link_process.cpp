// SPDX-License-Identifier: GPL-3.0-or-later
// Test environment: no-keyring
// The real executable on the link: a refused login, a master that falls silent, and datagrams from
// anyone but the master. Each test connects by auto-start, which comes about 10 s after start-up.
#include "config/lang/Texts.h"
#include "link/RefusalReason.h"
#include "support/ClientProcess.h"
#include "support/LocalNetwork.h"
#include "support/TempHome.h"
#include "testnet/Wire.h"

#include <gtest/gtest.h>

using namespace quokka;
using namespace std::chrono_literals;

namespace {

class LinkProcessTest : public ::testing::Test {
protected:
    LinkProcessTest()
    {
        home.writeConfig(network.configFor("myCall = LU1ABC\ncode = 4321\nlanguage = EN",
                                           "[AUTO]\nchkbox_auto = 1\nroom = LOCAL1\n"));
        // Sound goes to ALSA's file device: no sound card is needed.
        qputenv("ALSA_CONFIG_PATH", QByteArray(QUOKKA_TEST_SOURCE_DIR "/support/asound-file.conf"));
        qputenv("AUDIO_TEST_OUT", home.file(QStringLiteral("played.raw")).toLocal8Bit());
    }

    std::size_t countFromClient(const char* prefix)
    {
        std::size_t count = 0;
        for (const auto& datagram : master().received().all())
            count += datagram.startsWith(prefix) ? 1 : 0;
        return count;
    }

    bool masterGot(const char* prefix, std::size_t atLeast, std::chrono::seconds within)
    {
        const auto deadline = std::chrono::steady_clock::now() + within;
        while (countFromClient(prefix) < atLeast) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            master().waitForDatagram([](const testnet::ReceivedDatagram&) { return true; }, 200ms);
        }
        return true;
    }

    testnet::MasterControl& master() { return network.master(); }

    test::LocalNetwork network{::testing::UnitTest::GetInstance()->current_test_info()->name(),
                               [](testnet::TestNetworkConfig& config) { config.masters[0].pingInterval = 500ms; }};
    test::TempHome home;
};

} // namespace

TEST_F(LinkProcessTest, ARefusedLoginIsExplainedAndEndsTheProgram)
{
    master().setLoginResponse(testnet::LoginResponse::refuse(3));
    test::RunningClient client(home.path(), {QStringLiteral("--no-dialogs")});
    const test::ClientRun run = client.waitForExit(40000);

    EXPECT_FALSE(run.crashed) << run.err.toStdString();
    EXPECT_EQ(run.exitCode, 0) << "closed as by its close box";
    const QString expected = "[error] Error: " + RefusalReason::message(Texts(Texts::Language::English), 3);
    EXPECT_TRUE(QString::fromUtf8(run.err).contains(expected)) << run.err.toStdString();
    EXPECT_EQ(countFromClient("LOGIN"), 1u);
}

TEST_F(LinkProcessTest, OnlyTheMasterIsHeardAndItsSilenceBringsAReconnect)
{
    test::RunningClient client(home.path(), {QStringLiteral("--no-dialogs")});
    ASSERT_TRUE(masterGot("PONG", 1, 25s));
    const auto station = master().station(QStringLiteral("LU1ABC"));
    ASSERT_TRUE(station);

    // A refusal from another host, and one from the master's host but another port: were either
    // heard, the client would show the box and close.
    const QHostAddress stranger(master().address().toIPv4Address() + 100);
    master().sendFrom(stranger, 6667, station->address, station->port, testnet::Wire::refu(3));
    master().sendFrom(master().address(), 6668, station->address, station->port, testnet::Wire::refu(3));
    const std::size_t pongs = countFromClient("PONG");
    ASSERT_TRUE(masterGot("PONG", pongs + 2, 10s)) << "still answering the master's PINGs";
    EXPECT_TRUE(client.running());
    EXPECT_FALSE(client.errorOutput().contains("[error]")) << client.errorOutput().toStdString();

    // The master falls silent: the link is given up with a LOGOUT and opened again with a new LOGIN.
    master().stopPings();
    ASSERT_TRUE(masterGot("LOGOUT", 1, 30s));
    master().resumePings();
    ASSERT_TRUE(masterGot("LOGIN", 2, 20s));
    const auto again = master().station(QStringLiteral("LU1ABC"));
    ASSERT_TRUE(again);
    EXPECT_NE(again->port, station->port) << "a new socket";

    const test::ClientRun run = client.terminate();
    EXPECT_FALSE(run.crashed) << run.err.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
}
