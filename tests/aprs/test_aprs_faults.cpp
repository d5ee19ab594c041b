// SPDX-License-Identifier: GPL-3.0-or-later
// The APRS-IS server misbehaving under the APRS tab: each scenario says what the operator sees,
// that nothing the operator sent is lost without a word, and how long the window stopped answering
// (printed, for docs/reliability.md).
#include "aprs/ChatTab.h"
#include "base/EventLoopProbe.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <cstdio>

using namespace quokka;
using namespace std::chrono_literals;

namespace {

using test::ChatTab;

AprsTimings quickTimings()
{
    AprsTimings timings;
    timings.reconnectFirst = 100ms;
    timings.reconnectLongest = 800ms;
    timings.steadyConnection = 1h; // every pause here follows a failure
    timings.writeStall = 500ms;
    timings.retryFirst = 300ms;
    timings.messageCopies = 5; // 300 ms · 31 ≈ 9 s before a message fails: longer than any outage here
    return timings;
}

// The window's event loop watched from the moment the scenario's fault begins.
struct StallWatch {
    explicit StallWatch(const char* scenario) : scenario(scenario) { probe.start(); }
    ~StallWatch()
    {
        std::printf("[ GUI stall ] APRS-IS, %s: longest %.1f ms, p99.9 %.1f ms over %lld ticks\n", scenario,
                    probe.longestStallMs(), probe.latenessPercentileMs(0.999), static_cast<long long>(probe.ticks()));
        std::fflush(stdout);
    }
    const char* scenario;
    EventLoopProbe probe;
};

QString withState(const QString& line, const char* state)
{
    return line.left(line.lastIndexOf(QLatin1Char('['))) + QStringLiteral("[%1]").arg(QLatin1String(state));
}

int connectionsTo(const testnet::AprsIsControl& server)
{
    return server.connections();
}

} // namespace

TEST(AprsFaults, ServerClosesMidLine)
{
    ChatTab tab("AprsFaults.ClosesMidLine", quickTimings());
    tab.server.answerMessagesAs(QStringLiteral("W1AW"), 1); // the first copy goes down with the connection
    ASSERT_TRUE(tab.logIn());
    StallWatch watch("server closes mid-line");
    QSignalSpy loggedIn(tab.client.get(), &AprsClient::loggedIn);

    tab.send(QStringLiteral("W1AW"), QStringLiteral("numbered"), true);
    ASSERT_TRUE(test::waitForLines(tab.server, 3));
    tab.server.send("K1ABC>APRS::N0CALL   :cut off in the mi");
    tab.server.closeClient();

    // Back on a new connection: the waiting message goes again and is answered; the line cut off
    // is neither shown nor glued to what the new connection brings.
    ASSERT_TRUE(test::waitFor([&] { return loggedIn.count() == 1; }));
    EXPECT_EQ(tab.connectionText(), QStringLiteral("Connected to the APRS-IS server."));
    ASSERT_TRUE(test::waitFor([&] { return tab.chat().value(0).endsWith(QStringLiteral("[acknowledged]")); }))
        << qPrintable(tab.chat().join('\n'));
    tab.server.send("ddle\r\nK1ABC>APRS::N0CALL   :whole\r\n");
    ASSERT_TRUE(test::waitFor([&] { return tab.lastLine().endsWith(QStringLiteral("> whole")); }))
        << qPrintable(tab.chat().join('\n'));
    EXPECT_EQ(tab.chat().size(), 3) << qPrintable(tab.chat().join('\n')); // sent, its answer, whole
    EXPECT_EQ(connectionsTo(tab.server), 2);
}

TEST(AprsFaults, ServerStopsReading)
{
    AprsTimings timings = quickTimings();
    timings.writeStall = 3s; // far longer than the filling below takes, even on a busy machine
    ChatTab tab("AprsFaults.StopsReading", timings);
    tab.server.answerMessagesAs(QStringLiteral("W1AW"), 0);
    ASSERT_TRUE(tab.logIn());
    QSignalSpy ended(tab.client.get(), &AprsClient::connectionEnded);
    QSignalSpy loggedIn(tab.client.get(), &AprsClient::loggedIn);

    // Far more than the socket buffers at both ends hold, so the client's writer waits.
    tab.server.holdReading();
    for (int i = 0; i < 60000; ++i)
        ASSERT_TRUE(tab.client->sendTextMessage(QStringLiteral("AB"), QString(67, QLatin1Char('x')), false)) << i;
    StallWatch watch("server stops reading (full send buffer)");
    tab.send(QStringLiteral("LU1ABC"), QStringLiteral("unnumbered"), false);
    tab.send(QStringLiteral("W1AW"), QStringLiteral("numbered"), true);
    const QString unnumbered = tab.chat().value(0);
    const QString numbered = tab.chat().value(1);

    // The server takes nothing for the write stall: the connection is given up, the unnumbered
    // message said not sent, and the numbered one goes again on the next connection.
    ASSERT_TRUE(test::waitFor([&] { return ended.count() == 1; }, 20000));
    ASSERT_TRUE(test::waitFor([&] { return tab.chat().value(0) == unnumbered + QStringLiteral("\t [not sent]"); }))
        << qPrintable(tab.chat().join('\n'));
    ASSERT_TRUE(test::waitFor([&] { return loggedIn.count() == 1; }));
    ASSERT_TRUE(test::waitFor([&] { return tab.chat().value(1) == withState(numbered, "acknowledged"); }))
        << qPrintable(tab.chat().join('\n'));
    EXPECT_TRUE(tab.client->isConnected());
}

TEST(AprsFaults, ServerRefusesTheLogin)
{
    AprsTimings timings = quickTimings();
    timings.reconnectFirst = 1s; // room for the operator's try while there is no connection
    timings.reconnectLongest = 4s;
    ChatTab tab("AprsFaults.RefusesLogin", timings);
    tab.server.refuseLogins(2);
    QSignalSpy ended(tab.client.get(), &AprsClient::connectionEnded);
    QSignalSpy pauses(tab.client.get(), &AprsClient::reconnectScheduled);
    QSignalSpy loggedIn(tab.client.get(), &AprsClient::loggedIn);
    StallWatch watch("server refuses the login");
    ASSERT_TRUE(tab.client->start());

    ASSERT_TRUE(test::waitFor([&] { return ended.count() == 1 && pauses.count() == 1; }));
    EXPECT_EQ(tab.connectionText(), QStringLiteral("No connection to the APRS-IS server; trying again in 1 s."));
    ASSERT_FALSE(tab.client->isConnected());
    tab.send(QStringLiteral("W1AW"), QStringLiteral("too early"), true);
    EXPECT_EQ(tab.lastLine(), QStringLiteral("Not sent: there is no connection to the APRS-IS server."));
    EXPECT_EQ(tab.page->message()->text(), QStringLiteral("too early")); // kept for another try

    // Refused twice, each pause twice the one before; the third login is taken.
    ASSERT_TRUE(test::waitFor([&] { return loggedIn.count() >= 3; }, 10000));
    ASSERT_GE(pauses.count(), 2);
    EXPECT_EQ(pauses.at(0).at(0).toInt(), 1000);
    EXPECT_EQ(pauses.at(1).at(0).toInt(), 2000);
    ASSERT_TRUE(test::waitFor([&] { return tab.client->isConnected(); }));
    EXPECT_EQ(pauses.count(), 2);
    EXPECT_EQ(tab.connectionText(), QStringLiteral("Connected to the APRS-IS server."));
    EXPECT_EQ(connectionsTo(tab.server), 3);
}

TEST(AprsFaults, ServerComesBackLater)
{
    ChatTab tab("AprsFaults.ComesBack", quickTimings());
    tab.server.answerMessagesAs(QStringLiteral("W1AW"), 1); // the copy before the outage is lost
    ASSERT_TRUE(tab.logIn());
    StallWatch watch("server goes away and comes back later");
    QSignalSpy pauses(tab.client.get(), &AprsClient::reconnectScheduled);
    QSignalSpy loggedIn(tab.client.get(), &AprsClient::loggedIn);

    tab.send(QStringLiteral("W1AW"), QStringLiteral("before the outage"), true);
    ASSERT_TRUE(test::waitForLines(tab.server, 3));
    tab.server.stopListening();
    tab.server.closeClient();

    // Every attempt is refused; the pauses grow to the longest and stay there.
    ASSERT_TRUE(test::waitFor([&] { return pauses.count() >= 5; }, 10000));
    QList<int> seen;
    for (const QList<QVariant>& pause : pauses)
        seen << pause.at(0).toInt();
    EXPECT_EQ(seen.mid(0, 5), (QList<int>{100, 200, 400, 800, 800}));
    EXPECT_EQ(tab.connectionText(), QStringLiteral("No connection to the APRS-IS server; trying again in 1 s."));
    tab.send(QStringLiteral("K1ABC"), QStringLiteral("during the outage"), false);
    EXPECT_EQ(tab.lastLine(), QStringLiteral("Not sent: there is no connection to the APRS-IS server."));

    // Back: the client finds it by itself, and the message still waiting is answered.
    tab.server.listenAgain();
    ASSERT_TRUE(test::waitFor([&] { return loggedIn.count() == 1; }));
    EXPECT_EQ(tab.connectionText(), QStringLiteral("Connected to the APRS-IS server."));
    ASSERT_TRUE(test::waitFor([&] { return tab.chat().value(0).endsWith(QStringLiteral("[acknowledged]")); }))
        << qPrintable(tab.chat().join('\n'));
    EXPECT_EQ(connectionsTo(tab.server), 2);
}
