// SPDX-License-Identifier: GPL-3.0-or-later
#include "aprs/AprsClient.h"
#include "support/LocalNetwork.h"
#include "support/QtApp.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <memory>

using namespace quokka;
using namespace std::chrono_literals;

namespace {

const QByteArray kLogin = "user N0CALL pass 13023 vers Cliente Quokka 0.12\r\n#filter b/N0CALL-*\r\n";
const QByteArray kHeader = "N0CALL>APZQKA,TCPIP*,qAC,QUOKKA-10::";

// Pumps this thread's events meanwhile: the client's signals come through them.
bool waitForLines(const testnet::AprsIsControl& server, std::size_t count)
{
    return test::waitFor([&] { return server.received().size() >= count; });
}

// What the test network's APRS-IS server received, as one stream, and its lines after login and filter.
QByteArray receivedBytes(const testnet::AprsIsControl& server)
{
    QByteArray all;
    for (const QByteArray& line : server.lines())
        all += line;
    return all;
}

QList<QByteArray> linesAfterLogin(const testnet::AprsIsControl& server)
{
    const std::vector<QByteArray> lines = server.lines();
    return QList<QByteArray>(lines.begin(), lines.end()).mid(2);
}

// A client of N0CALL logged in to the test network's APRS-IS server.
struct LoggedIn {
    explicit LoggedIn(const char* testName, AprsFields base = {})
        : net(testName), server(net.aprsIs())
    {
        fields = base;
        fields.on = true;
        fields.host = server.host();
        fields.port = QString::number(server.port());
        if (fields.ssid.isEmpty())
            fields.ssid = QStringLiteral("11");
        client = std::make_unique<AprsClient>(QStringLiteral("N0CALL"), QStringLiteral("https://www.qrz.com"),
                                              [this] { return fields; });
    }

    // Starts the client and waits for the login and filter lines.
    bool logIn()
    {
        QSignalSpy spy(client.get(), &AprsClient::loggedIn);
        return client->start() && test::waitFor([&] { return server.hasClient(); })
            && waitForLines(server, 2) && test::waitFor([&] { return spy.count() == 1; });
    }

    test::LocalNetwork net;
    testnet::AprsIsControl& server;
    AprsFields fields;
    std::unique_ptr<AprsClient> client;
};

} // namespace

TEST(AprsClient, LogsInWithPasscodeAndBuddyFilter)
{
    LoggedIn aprs("AprsClient.LogsIn");
    ASSERT_TRUE(aprs.logIn());
    EXPECT_EQ(receivedBytes(aprs.server), kLogin);
    ASSERT_TRUE(aprs.server.lastLogin());
    EXPECT_TRUE(aprs.server.lastLogin()->verified) << "the server's own passcode check";
    EXPECT_TRUE(aprs.client->isConnected());
}

TEST(AprsClient, ShowsMessagesAndAcknowledgesOnlyThoseForThisStation)
{
    LoggedIn aprs("AprsClient.Messages");
    ASSERT_TRUE(aprs.logIn());
    QSignalSpy messages(aprs.client.get(), &AprsClient::messageReceived);
    QSignalSpy acks(aprs.client.get(), &AprsClient::ackReceived);

    // One line cut in the middle across two writes; comments, rejections and positions in between.
    // The second part follows after a pause, so the first arrives as a read of its own.
    aprs.server.sendSplit("# aprsc 2.1\r\nW1AW-7>APRS,TCPIP*,qAC,T2X::N0CALL   :hel",
                          "lo{12\r\n"
                      "W1AW>APRS::N0CALL   :rej00001\r\n"
                      "W1AW>APRS,TCPIP*:@051230z3430.00S/05815.00Wy hi\r\n"
                      "this is not a packet\r\n"
                      "K1ABC>APRS::N0CALL-11:to the beacon ssid{A7}\r\n"
                      "K1ABC>APRS::OTHER-5  :not for us{34\r\n"
                      "K1ABC>APRS::N0CALL   :no number\r\n"
                      "W1AW>APRS::N0CALL   :ack00002\r\n",
                          50ms);
    ASSERT_TRUE(test::waitFor([&] { return messages.count() == 4 && acks.count() == 1; }));
    test::processEventsFor(100);

    EXPECT_EQ(messages.count(), 4);
    const QList<QStringList> expected = {{"W1AW-7", "N0CALL", "hello"},
                                         {"K1ABC", "N0CALL-11", "to the beacon ssid"},
                                         {"K1ABC", "OTHER-5", "not for us"},
                                         {"K1ABC", "N0CALL", "no number"}};
    for (int i = 0; i < messages.count() && i < expected.size(); ++i) {
        const QList<QVariant> args = messages.at(i);
        EXPECT_EQ((QStringList{args[0].toString(), args[1].toString(), args[2].toString()}), expected[i]);
    }
    ASSERT_EQ(acks.count(), 1);
    EXPECT_EQ(acks.at(0).at(0).toString(), QStringLiteral("W1AW"));

    // Each acknowledgement comes from the addressee as written, so its sender recognises it; the
    // other station's message gets none.
    EXPECT_EQ(linesAfterLogin(aprs.server),
              (QList<QByteArray>{kHeader + "W1AW-7   :ack12\n",
                                 "N0CALL-11>APZQKA,TCPIP*,qAC,QUOKKA-10::K1ABC    :ackA7\n"}));
}

TEST(AprsClient, NumbersMessagesAcrossDestinations)
{
    LoggedIn aprs("AprsClient.Numbers");
    ASSERT_TRUE(aprs.logIn());

    EXPECT_TRUE(aprs.client->sendTextMessage(QStringLiteral("AB"), QStringLiteral("uno"), true));
    EXPECT_TRUE(aprs.client->sendTextMessage(QStringLiteral("LU1ABC-9"), QStringLiteral("sin numero"), false));
    EXPECT_TRUE(aprs.client->sendTextMessage(QStringLiteral("W1AW"), QStringLiteral("dos"), true));
    // Refused before it is numbered: it would break the addressee field or the line.
    EXPECT_FALSE(aprs.client->sendTextMessage(QStringLiteral("TOOLONGCALL"), QStringLiteral("x"), true));
    EXPECT_FALSE(aprs.client->sendTextMessage(QStringLiteral("AB"), QStringLiteral("a\r\nW1AW>APRS:x"), true));
    EXPECT_FALSE(aprs.client->sendTextMessage(QStringLiteral("AB"), QStringLiteral("a{b"), true));
    EXPECT_EQ(aprs.client->nextMessageNumber(), 3);

    ASSERT_TRUE(waitForLines(aprs.server, 5));
    test::processEventsFor(50);
    EXPECT_EQ(linesAfterLogin(aprs.server), (QList<QByteArray>{kHeader + "AB       :uno{00001\r\n",
                                                             kHeader + "LU1ABC-9 :sin numero\r\n",
                                                             kHeader + "W1AW     :dos{00002\r\n"}));
}

TEST(AprsClient, BeaconsOnlyWithAUsableSsid)
{
    AprsFields base;
    base.latitude = QStringLiteral("-34.5");
    base.longitude = QStringLiteral("-58.25");
    base.interval = QStringLiteral("60");
    LoggedIn aprs("AprsClient.Beacons", base);
    ASSERT_TRUE(aprs.logIn());

    const qint64 t0 = QDateTime(QDate(2024, 3, 5), QTime(12, 30, 15), QTimeZone::utc()).toSecsSinceEpoch();
    // Each refused attempt still waits its interval, so every tick here is a fresh attempt.
    qint64 now = t0;
    for (const char* ssid : {"0", "16", "eleven"}) {
        aprs.fields.ssid = QString::fromLatin1(ssid);
        aprs.client->tick(now);
        EXPECT_EQ(aprs.client->beacon().lastAttempt(), now) << ssid;
        now += 61;
    }
    // A message as a marker: had any beacon gone out, it would stand before it.
    ASSERT_TRUE(aprs.client->sendTextMessage(QStringLiteral("AB"), QStringLiteral("marker"), false));
    aprs.fields.ssid = QStringLiteral("11");
    aprs.client->tick(now - 30); // not yet due
    aprs.client->tick(now);

    ASSERT_TRUE(waitForLines(aprs.server, 4));
    test::processEventsFor(50);
    EXPECT_EQ(linesAfterLogin(aprs.server),
              (QList<QByteArray>{kHeader + "AB       :marker\r\n",
                                 "N0CALL-11>APZQKA,TCPIP*:@051233z3430.00S/05815.00WyCliente Quokka by the Quokka team - "
                                 "https://www.qrz.com/db/N0CALL\n"}));
}

TEST(AprsClient, FirstBeaconGoesOutOnceLoggedIn)
{
    AprsFields base;
    base.latitude = QStringLiteral("-34.5");
    base.longitude = QStringLiteral("-58.25");
    base.interval = QStringLiteral("600");
    LoggedIn aprs("AprsClient.FirstBeacon", base);
    const qint64 t0 = QDateTime(QDate(2024, 3, 5), QTime(12, 30, 15), QTimeZone::utc()).toSecsSinceEpoch();

    // The clock ticks while the connection is still being made (no event has been handled since the
    // start, so the login cannot have been seen): that tick must not use up the first beacon.
    ASSERT_TRUE(aprs.client->start());
    aprs.client->tick(t0);
    ASSERT_TRUE(aprs.logIn());
    aprs.client->tick(t0 + 60);

    ASSERT_TRUE(waitForLines(aprs.server, 3));
    test::processEventsFor(50);
    EXPECT_EQ(receivedBytes(aprs.server).left(kLogin.size()), kLogin);
    EXPECT_EQ(linesAfterLogin(aprs.server),
              (QList<QByteArray>{"N0CALL-11>APZQKA,TCPIP*:@051231z3430.00S/05815.00WyCliente Quokka by the Quokka team - "
                                 "https://www.qrz.com/db/N0CALL\n"}));
}

TEST(AprsClient, NothingGoesOutAheadOfTheLogin)
{
    // The operator sends as fast as can be while the connection is made: what is refused never
    // reaches the server, and what is taken follows the login and filter lines. The gap between
    // the connect and the login is short, so the race is run several times.
    LoggedIn aprs("AprsClient.NothingBeforeLogin");
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        aprs.client = std::make_unique<AprsClient>(QStringLiteral("N0CALL"), QStringLiteral("https://www.qrz.com"),
                                                   [&aprs] { return aprs.fields; });
        aprs.server.clearReceived();
        ASSERT_TRUE(aprs.client->start());
        int taken = 0;
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!aprs.client->isConnected() && std::chrono::steady_clock::now() < deadline)
            taken += aprs.client->sendTextMessage(QStringLiteral("AB"), QStringLiteral("early"), false) ? 1 : 0;
        ASSERT_TRUE(aprs.client->isConnected());
        taken += aprs.client->sendTextMessage(QStringLiteral("AB"), QStringLiteral("early"), false) ? 1 : 0;

        ASSERT_TRUE(waitForLines(aprs.server, 2 + static_cast<std::size_t>(taken)));
        aprs.client->stop();
        EXPECT_EQ(receivedBytes(aprs.server).left(kLogin.size()), kLogin);
        EXPECT_EQ(linesAfterLogin(aprs.server), QList<QByteArray>(taken, kHeader + "AB       :early\r\n"));
    }
}

namespace {

// A message text of its own for each number, as long as a message may be.
QString numberedText(int i)
{
    return QStringLiteral("%1").arg(i, 67, 10, QLatin1Char('0'));
}

// Far more than the socket buffers at both ends hold (a few megabytes on loopback): a window that
// wrote these itself would wait once they were full.
constexpr int kMoreThanTheBuffersHold = 60000;

// The server stops reading, then the operator sends kMoreThanTheBuffersHold messages.
void sendWhileTheServerDoesNotRead(LoggedIn& aprs)
{
    aprs.server.holdReading();
    for (int i = 0; i < kMoreThanTheBuffersHold; ++i)
        ASSERT_TRUE(aprs.client->sendTextMessage(QStringLiteral("AB"), numberedText(i), false)) << i;
}

} // namespace

TEST(AprsClient, TheWindowNeverWaitsForAServerThatDoesNotRead)
{
    LoggedIn aprs("AprsClient.ServerNotReading");
    ASSERT_TRUE(aprs.logIn());
    sendWhileTheServerDoesNotRead(aprs);
    if (HasFatalFailure())
        return;

    // Once the server reads again, every message arrives, whole and in order.
    aprs.server.resumeReading();
    ASSERT_TRUE(aprs.server.waitForLines(2 + kMoreThanTheBuffersHold, 60s));
    const std::vector<QByteArray> lines = aprs.server.lines();
    ASSERT_EQ(lines.size(), 2u + kMoreThanTheBuffersHold);
    for (int i = 0; i < kMoreThanTheBuffersHold; ++i) {
        const QByteArray expected = kHeader + "AB       :" + numberedText(i).toLatin1() + "\r\n";
        if (lines[2 + i] != expected) {
            ADD_FAILURE() << "line " << i << ": " << lines[2 + i].constData();
            break;
        }
    }
    EXPECT_TRUE(aprs.client->isConnected());
}

TEST(AprsClient, StopEndsAWorkerWaitingOnAServerThatDoesNotRead)
{
    LoggedIn aprs("AprsClient.StopWhileWriting");
    ASSERT_TRUE(aprs.logIn());
    QSignalSpy ended(aprs.client.get(), &AprsClient::connectionEnded);
    sendWhileTheServerDoesNotRead(aprs);
    if (HasFatalFailure())
        return;

    aprs.client->stop(); // returns: the worker's waiting write is cut short
    EXPECT_FALSE(aprs.client->isConnected());
    EXPECT_TRUE(test::waitFor([&] { return ended.count() == 1; }));
    EXPECT_FALSE(aprs.client->sendTextMessage(QStringLiteral("AB"), QStringLiteral("after stop"), false));
}

TEST(AprsClient, ServerClosingEndsOnlyTheConnection)
{
    LoggedIn aprs("AprsClient.ServerCloses");
    ASSERT_TRUE(aprs.logIn());
    QSignalSpy ended(aprs.client.get(), &AprsClient::connectionEnded);
    QSignalSpy messages(aprs.client.get(), &AprsClient::messageReceived);

    aprs.server.send("W1AW>APRS::N0CALL   :last words\r\n");
    aprs.server.closeClient();
    ASSERT_TRUE(test::waitFor([&] { return ended.count() == 1; }));
    EXPECT_EQ(messages.count(), 1); // what came before the close is still shown
    EXPECT_FALSE(aprs.client->isConnected());

    // Sends fail quietly; the numbered one has used its number; beacons are still tried.
    EXPECT_FALSE(aprs.client->sendTextMessage(QStringLiteral("AB"), QStringLiteral("hola"), true));
    EXPECT_EQ(aprs.client->nextMessageNumber(), 2);
    aprs.fields.latitude = QStringLiteral("1");
    aprs.fields.longitude = QStringLiteral("2");
    aprs.fields.interval = QStringLiteral("60");
    aprs.client->tick(1'700'000'000);
    EXPECT_EQ(aprs.client->beacon().lastAttempt(), 1'700'000'000);
    aprs.client->stop();
}

TEST(AprsClient, NoConnectionWithoutAPortOrWhenOff)
{
    AprsFields fields;
    fields.on = true;
    fields.host = testnet::LoopbackBlock::unique(QStringLiteral("AprsClient.NoConnection")).host(1).toString();
    fields.port = QStringLiteral("14580x");
    AprsClient badPort(QStringLiteral("N0CALL"), QStringLiteral("https://www.qrz.com"), [&] { return fields; });
    EXPECT_TRUE(badPort.start());
    EXPECT_TRUE(badPort.turnedOn());
    EXPECT_FALSE(badPort.sendTextMessage(QStringLiteral("AB"), QStringLiteral("hola"), false));

    AprsFields off = fields;
    off.on = false;
    AprsClient offClient(QStringLiteral("N0CALL"), QStringLiteral("https://www.qrz.com"), [&] { return off; });
    EXPECT_FALSE(offClient.start());
    offClient.tick(1'700'000'000);
    EXPECT_EQ(offClient.beacon().lastAttempt(), 0);
}

TEST(AprsClient, StopEndsAWorkerStillConnecting)
{
    // Nothing answers on this address's port: the connect is refused or pending; stop must not hang.
    AprsFields fields;
    fields.on = true;
    fields.host = testnet::LoopbackBlock::unique(QStringLiteral("AprsClient.StopWhileConnecting")).host(1).toString();
    fields.port = QStringLiteral("9");
    AprsClient client(QStringLiteral("N0CALL"), QStringLiteral("https://www.qrz.com"), [&] { return fields; });
    ASSERT_TRUE(client.start());
    client.stop();
    EXPECT_FALSE(client.isConnected());
}
