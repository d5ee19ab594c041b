// SPDX-License-Identifier: GPL-3.0-or-later
// Test environment: no-keyring
// The whole client against a master that misbehaves mid-session: falls silent, restarts and
// forgets its sessions, answers from another port, loses everything one way. The operator sees
// the link given up and taken up again by itself, the room and the log survive, and the window
// keeps answering (its longest stall is printed for docs/reliability.md).
#include "app/LinkAppFixture.h"
#include "base/EventLoopProbe.h"
#include "link/LinkController.h"
#include "monitor/ui/TransmissionLogView.h"
#include "shell/TransmitBar.h"

#include <QSignalSpy>
#include <cstdio>
#include <functional>

using namespace quokka;
using namespace std::chrono_literals;

namespace {

struct MasterFault {
    const char* name;
    std::function<void(testnet::MasterControl&)> begin;
    std::function<void(testnet::MasterControl&)> end; // nothing: the fault is over once begun
};

testnet::LinkImpairment losing(bool toMaster, bool fromMaster)
{
    testnet::LinkImpairment impairment;
    if (toMaster)
        impairment.toMaster.loss = 1.0;
    if (fromMaster)
        impairment.fromMaster.loss = 1.0;
    return impairment;
}

const MasterFault kFaults[] = {
    {"SilentThenBack", [](auto& m) { m.setImpairment(losing(true, true)); }, [](auto& m) { m.setImpairment({}); }},
    {"Restarted", [](auto& m) { m.restart(); }, {}},
    {"AnswersFromANewPort", [](auto& m) { m.answerFromPort(m.udpPort() + 1); }, [](auto& m) { m.answerFromPort(0); }},
    {"DropsAllItSends", [](auto& m) { m.setImpairment(losing(false, true)); }, [](auto& m) { m.setImpairment({}); }},
    {"DropsAllItHears", [](auto& m) { m.setImpairment(losing(true, false)); }, [](auto& m) { m.setImpairment({}); }},
};

} // namespace

class MasterFaultTest : public test::LinkAppFixture, public ::testing::WithParamInterface<MasterFault> {
protected:
    // The network's waits, shortened alike: a master's 30 s of silence is several whole
    // lose-and-reconnect cycles here, as it is with the real ones.
    void SetUp() override
    {
        timings.pingTimeout = 1500ms;
        timings.watchdogInterval = 250ms;
        timings.lossGrace = 200ms;
        timings.reconnectDelay = 500ms;
        // A master forgets a station it no longer hears; that is how a client that only
        // listens finds out.
        network.master().setStationTimeout(1500ms);
    }

    bool clientInRoom(const QString& room)
    {
        const auto station = network.master().station(QStringLiteral("LU1ABC"));
        return station && station->room == room;
    }

    bool heardTheBot()
    {
        return test::waitFor(
            [&] { return client->transmitBar().transmitButton()->text() == QStringLiteral("EA1BOT \u2192 TEST"); }, 10000);
    }
};

TEST_P(MasterFaultTest, TheLinkIsTakenUpAgainWithNothingLost)
{
    const MasterFault& fault = GetParam();
    start();
    EventLoopProbe probe;
    probe.start();
    connectInRoom(QStringLiteral("TEST"));
    ASSERT_TRUE(network.net().botTalk(0, 300ms));
    ASSERT_TRUE(heardTheBot());
    ASSERT_TRUE(test::waitFor([&] { return client->transmissionLog().topLevelItemCount() == 1; }));

    // What the Connect button says when the link is given up.
    QStringList captionsOnLoss;
    QObject::connect(&client->link(), &LinkController::reconnecting, connectButton(),
                     [&] { captionsOnLoss << connectButton()->text(); });
    const std::size_t logins = fromClient("LOGIN").size();

    fault.begin(network.master());
    probe.reset(); // from here on the window's own stalls only, not the test's set-up
    ASSERT_TRUE(test::waitFor([&] { return !captionsOnLoss.isEmpty(); }, 15000)) << "the loss is noticed";
    EXPECT_EQ(captionsOnLoss.first(), client->texts()("BTN_RECONNECTING"));
    if (fault.end) {
        // Several cycles of giving up and trying again while the fault lasts.
        test::processEventsFor(4000);
        EXPECT_GE(captionsOnLoss.size(), 2) << "it keeps trying";
        fault.end(network.master());
    }

    // Back by itself, in the room it was in, without the operator doing anything.
    ASSERT_TRUE(masterGot("LOGIN", logins + 1));
    ASSERT_TRUE(test::waitFor([&] { return clientInRoom(QStringLiteral("TEST")); }, 15000));
    ASSERT_TRUE(test::waitFor([&] { return connectButton()->text() == client->texts()("BTN_DISCONNECT"); }, 5000));
    EXPECT_TRUE(test::waitFor([&] { return client->transmitBar().transmitButton()->isEnabled(); }));
    EXPECT_TRUE(client->link().isLinkConnected());

    // The log kept its row, and the link carries voice again (the bot, which shared the
    // client's fate, is told to log in again).
    EXPECT_GE(client->transmissionLog().topLevelItemCount(), 1);
    network.net().botLogIn(0);
    ASSERT_TRUE(test::waitFor([&] {
        const auto bot = network.master().station(QStringLiteral("EA1BOT"));
        return bot && bot->room == QStringLiteral("TEST");
    }));
    ASSERT_TRUE(test::waitFor([&] { return network.net().botTalk(0, 300ms); }, 5000));
    EXPECT_TRUE(heardTheBot());
    EXPECT_TRUE(test::waitFor([&] { return client->transmissionLog().topLevelItemCount() >= 2; }, 5000));
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.first().text.toStdString();

    std::printf("[gui-stall] master %s: longest %.1f ms, p99.9 %.1f ms over %lld ticks\n", fault.name,
                probe.longestStallMs(), probe.latenessPercentileMs(0.999), static_cast<long long>(probe.ticks()));
}

INSTANTIATE_TEST_SUITE_P(Master, MasterFaultTest, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });
