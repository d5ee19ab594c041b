// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/ClientLink.h"
#include "link/RefusalReason.h"
#include "config/lang/Texts.h"

#include <thread>

using namespace quokka;
using namespace quokka::test;
using namespace quokka::testnet;
using namespace std::chrono_literals;

namespace {

// Drives a LinkController against a simulated master and checks both ends: the signals and state
// of the client, and the datagrams that reached the master. Each test builds its own ClientLink,
// sets the master's login response or the timings where it needs to, connects, and then waits for
// signals or received datagrams. State that changes within a call is checked straight after it,
// while network effects are waited for. Datagrams are told apart by sender port, so a port needed
// after a disconnect is saved beforehand. Tests that expect nothing to happen run the event loop
// for a fixed time before they count.
std::vector<ReceivedDatagram> received(ClientLink& c)
{
    return c.master().received().all();
}

// A thread of the session, as the capture and online-monitor loops are.
class CountingWorker final : public SessionWorker {
public:
    // The worker counts as running from construction, before its thread has started, so a test can
    // read the counter right after joining without waiting. The thread takes itself off the count
    // when the session's wait returns false.
    CountingWorker(LinkSession& session, std::atomic<int>& running) : running_(running)
    {
        ++running_;
        thread_ = std::thread([this, &session] {
            while (session.waitUnlessStopped(10s)) {
            }
            --running_;
        });
    }
    // Blocks until the loop has ended, so the session must be stopped before the worker is
    // destroyed. Without the join, destroying a joinable std::thread would terminate the program.
    ~CountingWorker() override { thread_.join(); }
    // Nothing to do here: the thread waits on the session itself, and stopping that ends the loop.
    void requestStop() override {}

private:
    std::atomic<int>& running_;
    std::thread thread_;
};

} // namespace

TEST(LinkController, LogsInAnswersAckWithOneInfoAndEveryPingWithThePongOfTheCurrentRoom)
{
    ClientLink c;
    QSignalSpy connected(&c.link, &LinkController::connected);
    ASSERT_TRUE(c.connectAndJoin("TEST"));
    EXPECT_EQ(connected.size(), 1);
    EXPECT_TRUE(c.link.isLinkConnected());
    EXPECT_TRUE(c.activity.pttValid());
    // Saved now because the LOGOUT is looked up by this port after the session is gone.
    const quint16 port = c.clientPort();
    const auto station = c.master().station("NOCALL");
    EXPECT_EQ(station->device, "WINDOWS");
    EXPECT_EQ(station->version, clientVersion());

    // A room change is announced at once; later PINGs carry the new room.
    c.link.setRoom("LOCAL1");
    ASSERT_TRUE(waitFor([&] { return c.master().station("NOCALL")->room == "LOCAL1"; }));
    // Taken only after the master has seen LOCAL1, so PONGs with the earlier room lie before the
    // mark and are left out of the check below.
    const std::size_t mark = c.master().received().size();
    ASSERT_TRUE(c.master().received().waitFor(
        [&](const ReceivedDatagram& d) { return d.startsWith("PONG") && d.senderPort == port; }, 5s, mark));
    const auto all = received(c);
    int pings = 0;
    for (std::size_t i = mark; i < all.size(); ++i) {
        if (all[i].senderPort == port && all[i].startsWith("PONG")) {
            EXPECT_EQ(all[i].data, Wire::pong("NOCALL", "LOCAL1"));
            ++pings;
        }
    }
    EXPECT_GE(pings, 1);

    // Every ACK gets exactly one INFO.
    c.inject(Wire::ack());
    c.inject(Wire::ack());
    // One INFO answered the ACK of the login and two answer the injected ACKs, which makes 3. The
    // LOGIN count stays at 1, so an extra ACK does not start a new login.
    ASSERT_TRUE(c.master().received().waitUntil([&](const auto& all) { return countFrom(all, "INFO", port) == 3; }, 5s));
    EXPECT_EQ(countFrom(received(c), "LOGIN", port), 1);

    // While connected, the toggle disconnects. The state and the session are cleared before it
    // returns, but the LOGOUT has to cross the network and is waited for.
    c.link.toggleConnection();
    EXPECT_FALSE(c.link.isLinkConnected());
    EXPECT_FALSE(c.activity.pttValid());
    EXPECT_EQ(c.link.session(), nullptr);
    ASSERT_TRUE(c.master().received().waitUntil([&](const auto& all) { return countFrom(all, "LOGOUT", port) == 1; }, 5s));
}

TEST(LinkController, BlankRoomConnectsNothing)
{
    ClientLink c;
    QSignalSpy noRoom(&c.link, &LinkController::noRoomSelected);
    QSignalSpy connected(&c.link, &LinkController::connected);
    // Spaces alone count as no room. The call then fails at once, with its signal already emitted,
    // so no waiting is needed.
    c.roomBox = "   ";
    EXPECT_FALSE(c.link.connectToMaster());
    EXPECT_EQ(noRoom.size(), 1);
    EXPECT_EQ(connected.size(), 0);
    EXPECT_FALSE(c.link.isLinkConnected());
    EXPECT_EQ(c.link.session(), nullptr);
    EXPECT_FALSE(c.activity.pttValid());
}

TEST(LinkController, RefusalReportsTheReasonCode)
{
    const Texts english(Texts::Language::English);
    // Codes 1 to 3 have texts of their own, while 7 stands for a code without one and takes the
    // fallback text.
    for (const int code : {1, 2, 3, 7}) {
        ClientLink c;
        c.master().setLoginResponse(LoginResponse::refuse(quint8(code)));
        QSignalSpy refused(&c.link, &LinkController::refused);
        ASSERT_TRUE(c.link.connectToMaster());
        ASSERT_TRUE(waitFor([&] { return refused.size() == 1; })) << code;
        const int reason = refused.at(0).at(0).toInt();
        EXPECT_EQ(reason, code);
        EXPECT_TRUE(RefusalReason::message(english, reason).endsWith(code == 7 ? "Unknow reject" : english.get(RefusalReason::textKey(code))));
        // A refusal stops the session but leaves the object in place until the link is closed. The
        // watchdog is stopped too, so the silence that follows is not taken for a lost link.
        EXPECT_TRUE(c.link.session()->stopRequested());
        EXPECT_FALSE(c.link.keepAlive().running());
        // Closing as the program does after the box: LOGOUT still goes out.
        const quint16 port = c.master().received().all().front().senderPort;
        c.link.closeDown();
        EXPECT_TRUE(c.master().received().waitUntil([&](const auto& all) { return countFrom(all, "LOGOUT", port) == 1; }, 5s));
    }
}

TEST(LinkController, DatagramsFromAnotherSourceAreIgnored)
{
    ClientLink c;
    QSignalSpy refused(&c.link, &LinkController::refused);
    QSignalSpy talker(&c.link, &LinkController::newTalker);
    ASSERT_TRUE(c.connectAndJoin());
    const quint16 port = c.clientPort();
    // A complete voice frame for the joined room, so that its source is the reason it must not
    // produce a talker.
    QByteArray voice = Wire::dpcm({.call = "EVIL", .room = "TEST", .type = 1, .session = 9, .pcm = QByteArray(320, 'x')});
    const LoopbackBlock block = blockForThisTest();
    // The first pair uses another host address. The second keeps the master's own address, so
    // matching the address alone would not be enough to pass.
    for (const auto& [source, sourcePort] : {std::pair{block.host(99), quint16(6667)}, std::pair{c.master().address(), quint16(0)}}) {
        c.master().sendFrom(source, sourcePort, c.clientAddress(), port, Wire::refu(1));
        c.master().sendFrom(source, sourcePort, c.clientAddress(), port, voice);
        c.master().sendFrom(source, sourcePort, c.clientAddress(), port, Wire::ack());
    }
    // A genuine ACK after them: once its INFO is back, the others were seen and dropped.
    c.inject(Wire::ack());
    // The join brought the first INFO and the genuine ACK brings the second. Answers to the two
    // stray ACKs would raise the total to 4.
    ASSERT_TRUE(c.master().received().waitUntil([&](const auto& all) { return countFrom(all, "INFO", port) == 2; }, 5s));
    // Gives signals queued from the receive thread time to arrive before their absence is checked.
    processEventsFor(50);
    EXPECT_EQ(refused.size(), 0);
    EXPECT_EQ(talker.size(), 0);
    EXPECT_FALSE(c.link.session()->stopRequested());
}

TEST(LinkController, SilentMasterLosesTheLinkThenLogsOutAndInAgainOnANewSocket)
{
    ClientLink c;
    QSignalSpy reconnecting(&c.link, &LinkController::reconnecting);
    QSignalSpy connected(&c.link, &LinkController::connected);
    QSignalSpy disconnected(&c.link, &LinkController::disconnected);
    ASSERT_TRUE(c.connectAndJoin());
    // Needed later to tell the old socket's LOGIN and LOGOUT from those of the new one.
    const quint16 firstPort = c.clientPort();
    c.master().stopPings();

    ASSERT_TRUE(waitFor([&] { return reconnecting.size() == 1; }));
    EXPECT_EQ(disconnected.size(), 1);
    EXPECT_TRUE(c.link.reconnectPending());
    EXPECT_TRUE(c.master().received().waitUntil([&](const auto& all) { return countFrom(all, "LOGOUT", firstPort) == 1; }, 5s));

    // Must come before the second login, or the new session would fall silent and be lost as well.
    c.master().resumePings();
    ASSERT_TRUE(waitFor([&] { return connected.size() == 2; }));
    // The port may still be 0 or the old one when connected is emitted, so both values are waited
    // out.
    ASSERT_TRUE(waitFor([&] { return c.clientPort() != 0 && c.clientPort() != firstPort; }));
    const quint16 secondPort = c.clientPort();
    const auto all = received(c);
    EXPECT_EQ(countFrom(all, "LOGIN", firstPort), 1);
    EXPECT_EQ(countFrom(all, "LOGIN", secondPort), 1);
    EXPECT_EQ(c.link.currentRoom(), "TEST");
    c.link.closeDown();
}

TEST(LinkController, HandConnectDuringTheReconnectWaitMakesTheOnlySession)
{
    LinkTimings timings = quickTimings();
    // Leaves a wide enough gap between the loss and the automatic reconnect for the hand
    // connection to fall inside it.
    timings.reconnectDelay = 400ms;
    ClientLink c(timings);
    QSignalSpy reconnecting(&c.link, &LinkController::reconnecting);
    c.master().setLoginResponse(LoginResponse::silent()); // never pings: the link is lost
    ASSERT_TRUE(c.link.connectToMaster());
    ASSERT_TRUE(waitFor([&] { return reconnecting.size() == 1; }));
    c.master().setLoginResponse(LoginResponse::accept());

    // With a reconnect pending the link counts as disconnected, so the toggle connects and cancels
    // the pending attempt.
    c.link.toggleConnection(); // the operator connects by hand
    EXPECT_TRUE(c.link.isLinkConnected());
    EXPECT_FALSE(c.link.reconnectPending());
    ASSERT_TRUE(waitFor([&] { return c.master().station("NOCALL").has_value(); }));
    processEventsFor(600); // past the reconnect's own time
    // One LOGIN to the silent master and one by hand. A third would mean that the 400 ms reconnect
    // had still fired.
    EXPECT_EQ(countFrom(received(c), "LOGIN"), 2);
    c.link.closeDown();
}

TEST(LinkController, DisconnectDuringTheLossGraceStopsTheReconnect)
{
    LinkTimings timings = quickTimings();
    // The grace lies between the stop of the lost session and the client's own disconnect. At 300
    // ms the test can act within it.
    timings.lossGrace = 300ms;
    ClientLink c(timings);
    QSignalSpy reconnecting(&c.link, &LinkController::reconnecting);
    c.master().setLoginResponse(LoginResponse::silent());
    ASSERT_TRUE(c.link.connectToMaster());
    // The session still exists but has been told to stop, which marks the start of the grace. The
    // link still counts as connected, so the toggle below disconnects.
    ASSERT_TRUE(waitFor([&] { return c.link.session() && c.link.session()->stopRequested(); }));
    c.link.toggleConnection(); // the operator disconnects before the client does it itself
    processEventsFor(800);
    EXPECT_EQ(reconnecting.size(), 0);
    EXPECT_FALSE(c.link.isLinkConnected());
    EXPECT_EQ(countFrom(received(c), "LOGIN"), 1);
}

TEST(LinkController, AutoStartConnectsOnceAndNeverDisconnectsAHandConnection)
{
    ClientLink c;
    QSignalSpy connected(&c.link, &LinkController::connected);
    bool roomApplied = false;
    // The callback lets the caller apply the room before the connection is made, since a blank
    // room would prevent it.
    c.link.autoStart([&] { roomApplied = true; });
    ASSERT_TRUE(waitFor([&] { return connected.size() == 1; }));
    EXPECT_TRUE(roomApplied);

    c.link.disconnectFromMaster();
    c.link.connectToMaster();
    // The link is already up by hand, so this call must leave it alone. The final count of 2 is
    // one automatic and one manual connection.
    c.link.autoStart({});
    processEventsFor(300);
    EXPECT_TRUE(c.link.isLinkConnected());
    EXPECT_EQ(connected.size(), 2);
    c.link.closeDown();
}

TEST(LinkController, SessionThreadsEndWithTheSession)
{
    ClientLink c;
    std::atomic<int> running{0};
    // Registered before connecting, because the workers are made for each session as it starts.
    c.link.addSessionWorkerFactory([&](LinkSession& s) { return std::make_unique<CountingWorker>(s, running); });
    QSignalSpy started(&c.link, &LinkController::sessionStarted);
    ASSERT_TRUE(c.connectAndJoin());
    EXPECT_EQ(started.size(), 1);
    EXPECT_EQ(running.load(), 1);
    c.link.disconnectFromMaster();
    // Read without waiting: the disconnect destroys the worker, whose destructor joins the thread
    // after it has lowered the count.
    EXPECT_EQ(running.load(), 0);
}

TEST(LinkController, SilentMasterDoesNotKeepTheReceiveThreadFromStopping)
{
    LinkTimings timings = quickTimings();
    // Far longer than the test, so the watchdog cannot end the session and only the disconnect can
    // release the receive thread.
    timings.pingTimeout = 60s;
    ClientLink c(timings);
    c.master().setLoginResponse(LoginResponse::silent());
    ASSERT_TRUE(c.link.connectToMaster());
    ASSERT_TRUE(c.master().received().waitUntil([&](const auto& all) { return countFrom(all, "LOGIN") == 1; }, 5s));
    // The receive thread sits in its receive now; the disconnect joins it.
    c.link.disconnectFromMaster();
    EXPECT_EQ(c.link.session(), nullptr);
}

TEST(LinkController, SoundOutputThatCannotOpenIsReportedAndNothingIsSent)
{
    ClientLink c;
    ReceiveWorker::Options options = c.link.receiveOptions();
    // An output device index that is not expected to exist. The other options keep their current
    // values.
    options.deviceOut = 9999;
    c.link.setReceiveOptions(options);
    QSignalSpy failed(&c.link, &LinkController::audioOutputFailed);
    // Still succeeds, because the sound output is opened later and its failure is reported by
    // signal.
    ASSERT_TRUE(c.link.connectToMaster());
    ASSERT_TRUE(waitFor([&] { return failed.size() == 1; }));
    EXPECT_FALSE(failed.at(0).at(0).toString().isEmpty());
    // Time for a LOGIN to reach the master if one had been sent despite the failure.
    processEventsFor(200);
    EXPECT_EQ(countFrom(received(c), "LOGIN"), 0);
    c.link.closeDown();
}

TEST(LinkController, AMasterNameThatDoesNotResolveIsReportedOnceAndNotRetried)
{
    ClientLink c;
    QSignalSpy notFound(&c.link, &LinkController::masterNotFound);
    QSignalSpy disconnected(&c.link, &LinkController::disconnected);
    QSignalSpy reconnecting(&c.link, &LinkController::reconnecting);
    // The top-level domain "invalid" is reserved and never resolves, so the lookup fails on any
    // correctly set up network.
    c.link.setMaster(QStringLiteral("quokka-master.invalid"));
    // True means only that the attempt has begun; the lookup result comes later through the event
    // loop.
    ASSERT_TRUE(c.link.connectToMaster());
    EXPECT_EQ(c.link.session(), nullptr) << "nothing to send on while the name is looked up";

    ASSERT_TRUE(waitFor([&] { return notFound.size() == 1; }));
    EXPECT_EQ(notFound.at(0).at(0).toString(), QStringLiteral("quokka-master.invalid"));
    EXPECT_EQ(disconnected.size(), 1);
    EXPECT_FALSE(c.link.isLinkConnected());
    // Well past the watchdog's time-out and the reconnect delay: no second attempt.
    processEventsFor(1200);
    EXPECT_EQ(notFound.size(), 1);
    EXPECT_EQ(reconnecting.size(), 0);
    EXPECT_FALSE(c.link.reconnectPending());
}
