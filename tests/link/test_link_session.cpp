// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/LinkSession.h"
#include "testnet/TestNetwork.h"
#include "testnet/Wire.h"

#include <QNetworkDatagram>
#include <QUdpSocket>
#include <gtest/gtest.h>
#include <set>
#include <thread>

using namespace quokka;
using namespace quokka::testnet;
using namespace std::chrono_literals;

namespace {

// The block is keyed by the suite and test name, so a second call in the same test asks for the
// same key; two tests below call it to pick neighbouring addresses. It has to run inside a test,
// because current_test_info() is null outside one.
LoopbackBlock blockForThisTest()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return LoopbackBlock::unique(QString::fromLatin1(info->test_suite_name()) + '.' + QString::fromLatin1(info->name()));
}

LinkIdentity noCallIdentity()
{
    return {"NOCALL", "1234", "Hola desde testnet", 2140258};
}

// Giving all 160 samples one value lets a test tell from any two samples whether a frame was mixed
// with another. The value must fit in 16 bits to survive the cast.
std::array<std::int16_t, 160> frameOf(int value)
{
    std::array<std::int16_t, 160> samples;
    samples.fill(std::int16_t(value));
    return samples;
}

// What the master received from the session's port, as the network reads it.
std::vector<ReceivedDatagram> fromPort(const std::vector<ReceivedDatagram>& all, quint16 port)
{
    std::vector<ReceivedDatagram> out;
    for (const auto& d : all) {
        // Matches are appended in the order they stand in the input, which the tests below rely on
        // when they compare by position.
        if (d.senderPort == port)
            out.push_back(d);
    }
    return out;
}

struct SessionFixture : ::testing::Test {
    // GoogleTest builds the fixture while its test is already current, so the name lookup in
    // blockForThisTest() works here.
    SessionFixture() : net(TestNetworkConfig::onBlock(blockForThisTest())) {}

    MasterControl& master() { return net.master(0); }
    std::unique_ptr<LinkSession> open(const QString& room)
    {
        return std::make_unique<LinkSession>(noCallIdentity(), master().address(), room);
    }

    TestNetwork net;
};

} // namespace

TEST_F(SessionFixture, FirstTwoFramesOfEachTransmissionFollowAPmsgAndTheEndFrameKeepsItsSessionId)
{
    auto session = open("ARGENTINA1");
    const quint16 port = session->socket().localPort();
    ASSERT_NE(port, 0);
    // Drawing the id by hand makes it known before the first frame, so the expected table can be
    // written in terms of it.
    const int id = session->newSessionId();
    for (int i = 0; i < 3; ++i)
        session->sendVoiceFrame(frameOf(i + 1));
    // The end frame takes the next sequence number, 3, under the old id. Afterwards the id is one
    // higher and the counter is back at 0, so the next three voice frames form a second
    // transmission without another newSessionId().
    session->createEndFrame();
    EXPECT_EQ(session->sessionID(), id + 1);
    EXPECT_EQ(session->txSequenceCounter(), 0);
    session->sendVoiceFrame(frameOf(9));
    session->sendVoiceFrame(frameOf(9));
    session->sendVoiceFrame(frameOf(9));

    // Eleven datagrams are due: three voice frames, two PMSGs and one end frame for the first
    // transmission, then three voice frames and two PMSGs for the second, which is left open.
    ASSERT_TRUE(master().received().waitUntil([&](const auto& all) { return fromPort(all, port).size() == 11; }, 5s));
    const auto got = fromPort(master().received().all(), port);
    // P = PMSG, then (type, session, sequence) of each DPCM.
    struct Expect {
        bool pmsg;
        int type = 0, session = 0, sequence = 0;
    } expected[] = {
        {true}, {false, 1, id, 0}, {true}, {false, 1, id, 1}, {false, 1, id, 2}, {false, 16, id, 3},
        {true}, {false, 1, id + 1, 0}, {true}, {false, 1, id + 1, 1}, {false, 1, id + 1, 2},
    };
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (expected[i].pmsg) {
            const auto pmsg = Wire::parsePmsg(got[i].data);
            ASSERT_TRUE(pmsg) << i;
            EXPECT_EQ(pmsg->first, "ARGENTINA1");
            EXPECT_EQ(pmsg->second, "Hola desde testnet");
            continue;
        }
        const auto frame = Wire::parseDpcm(got[i].data);
        ASSERT_TRUE(frame) << i;
        // 350 bytes is a 30-byte header and 160 samples of two bytes each.
        EXPECT_EQ(got[i].data.size(), 350);
        EXPECT_EQ(frame->type, expected[i].type) << i;
        EXPECT_EQ(frame->session, expected[i].session) << i;
        EXPECT_EQ(frame->sequence, expected[i].sequence) << i;
        EXPECT_EQ(frame->call, "NOCALL");
        // The ten-character room is cut to eight in a DPCM, while the PMSG above carries it whole.
        EXPECT_EQ(frame->room, "ARGENTIN");
        EXPECT_EQ(frame->dmrId, 2140258u);
    }
}

// Two threads share one session. Their samples have opposite signs, so a frame put together from
// both would show, and the set of sequence numbers shows whether a number was used twice or
// skipped.
TEST_F(SessionFixture, FramesFromTwoThreadsStayWholeAndCountedOnce)
{
    auto session = open("TEST");
    const quint16 port = session->socket().localPort();
    constexpr int kPerThread = 60;
    auto sender = [&](int value) {
        for (int i = 0; i < kPerThread; ++i) {
            session->sendVoiceFrame(frameOf(value));
            std::this_thread::sleep_for(1ms); // keeps the master's socket buffer from overflowing
        }
    };
    std::thread a(sender, 1000);
    std::thread b(sender, -1000);
    a.join();
    b.join();

    // 2 * 60 voice frames and the two PMSGs of a single transmission make 122 datagrams.
    ASSERT_TRUE(master().received().waitUntil(
        [&](const auto& all) { return fromPort(all, port).size() == 2 * kPerThread + 2; }, 5s));
    std::set<int> sequences;
    int pmsgsSeen = 0;
    for (const auto& d : fromPort(master().received().all(), port)) {
        if (d.startsWith("PMSG")) {
            ++pmsgsSeen;
            // The set holds the voice frames seen so far: none at the first PMSG, one at the
            // second. Another frame slipping in between a PMSG and its own would break this count.
            EXPECT_EQ(int(sequences.size()), pmsgsSeen - 1) << "a PMSG comes right before frames 0 and 1";
            continue;
        }
        const auto frame = Wire::parseDpcm(d.data);
        ASSERT_TRUE(frame);
        ASSERT_EQ(d.data.size(), 350);
        // The low byte comes first: 1000 arrives as E8 03. The quint8 casts keep a byte above 0x7F
        // from being sign-extended and spoiling the upper half.
        const std::int16_t first = std::int16_t(quint8(frame->pcm[0]) | (quint8(frame->pcm[1]) << 8));
        EXPECT_TRUE(first == 1000 || first == -1000);
        // Byte 318 starts the last of the 160 samples, so this compares a frame's last sample with
        // its first.
        EXPECT_EQ(frame->pcm.mid(318), frame->pcm.mid(0, 2)) << "one frame's samples throughout";
        EXPECT_TRUE(sequences.insert(frame->sequence).second) << "sequence " << frame->sequence << " twice";
    }
    EXPECT_EQ(pmsgsSeen, 2);
    EXPECT_EQ(sequences.size(), std::size_t(2 * kPerThread));
    // With 120 different numbers and 119 as the highest, the sequence runs from 0 without a gap.
    EXPECT_EQ(*sequences.rbegin(), 2 * kPerThread - 1);
}

// The login answer is read first, so the next receive() can return only what is sent afterwards.
// The two foreign datagrams go out before the master's own, so had either been let through, it
// would be read in place of the PING.
TEST_F(SessionFixture, HearsOnlyTheMastersAddressAndPort)
{
    auto session = open("TEST");
    session->login();
    char buffer[350];
    const auto ack = session->socket().receive(buffer, sizeof buffer, 5000ms);
    ASSERT_TRUE(ack);
    EXPECT_EQ(QByteArray(buffer, int(*ack)), "ACK");

    const QHostAddress local("127.0.0.1");
    const quint16 port = session->socket().localPort();
    const LoopbackBlock block = blockForThisTest();
    // Another host, and the master's own host on another port.
    master().sendFrom(block.host(77), 6667, local, port, Wire::refu(1));
    master().sendFrom(master().address(), 0, local, port, Wire::refu(2));
    master().sendTo(local, port, Wire::ping());
    const auto next = session->socket().receive(buffer, sizeof buffer, 5000ms);
    ASSERT_TRUE(next);
    EXPECT_EQ(QByteArray(buffer, int(*next)), "PING");
}

TEST_F(SessionFixture, ReceiveReturnsOnTimeOutAndOnInterrupt)
{
    auto session = open("TEST");
    char buffer[350];
    EXPECT_FALSE(session->socket().receive(buffer, sizeof buffer, 20ms));
    std::thread stopper([&] {
        std::this_thread::sleep_for(50ms);
        session->requestStop();
    });
    const auto waitStart = std::chrono::steady_clock::now();
    // The time-out is twice the limit checked below, so returning early can be told from timing
    // out even on a slow machine.
    EXPECT_FALSE(session->socket().receive(buffer, sizeof buffer, 60s));
    // Woken by the stop, not by the time-out.
    EXPECT_LT(std::chrono::steady_clock::now() - waitStart, 30s);
    stopper.join();
    EXPECT_TRUE(session->stopRequested());
    // The stop stays in force: a wait begun after it also reports that the session was stopped.
    EXPECT_FALSE(session->waitUnlessStopped(60s));
}

TEST(LinkSession, NewSessionIdsLieBetween1And253)
{
    LinkSession session(noCallIdentity(), QHostAddress("127.0.0.1"), "TEST");
    std::set<int> seen;
    for (int i = 0; i < 3000; ++i) {
        const int id = session.newSessionId();
        ASSERT_GE(id, 1);
        ASSERT_LE(id, 253);
        EXPECT_EQ(session.sessionID(), id);
        seen.insert(id);
    }
    // 3000 draws from 253 values leave hardly any unseen, so asking for more than 240 tells a real
    // spread from a narrow one without failing by chance.
    EXPECT_GT(seen.size(), 240u);
}

TEST(LinkSession, ATransmissionNeverTakesTheIdOfTheOneBefore)
{
    LinkSession session(noCallIdentity(), QHostAddress("127.0.0.1"), "TEST");
    // 0 lies outside the range of ids, so the first round has nothing to clash with.
    int previous = 0;
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int id = session.newSessionId();
        ASSERT_NE(id, previous) << "round " << i;
        ASSERT_GE(id, 1);
        ASSERT_LE(id, 253);
        seen.insert(id);
        // Ending the transmission moves the session's id on, so the next draw must avoid the id
        // the last transmission used, not merely the one the session now holds. That is why the
        // local id is kept in previous.
        session.createEndFrame();
        previous = id;
    }
    EXPECT_GT(seen.size(), 240u);
}

TEST(UdpSocket, HearsThePeerFromEveryAddressItsNameResolvedToAndNothingElse)
{
    // The peer's name resolved to an IPv4 and an IPv6 address; datagrams go to the first.
    const LoopbackBlock block = blockForThisTest();
    QUdpSocket v4;
    ASSERT_TRUE(v4.bind(block.host(1), 0));
    const quint16 port = v4.localPort();
    QUdpSocket v6;
    // One UdpSocket has one peer port for both addresses, so the IPv6 socket needs the very port
    // the system gave the IPv4 one. If it can't be had, the test is skipped.
    if (!v6.bind(QHostAddress::LocalHostIPv6, port))
        GTEST_SKIP() << "no IPv6 loopback here";
    QUdpSocket stranger;
    ASSERT_TRUE(stranger.bind(block.host(2), port));

    UdpSocket socket({block.host(1), QHostAddress::LocalHostIPv6}, port);
    ASSERT_TRUE(socket.isOpen());
    // This datagram tells the IPv4 side which address the client sends from, and the replies below
    // go there.
    ASSERT_TRUE(socket.send("LOGIN", 5));
    ASSERT_TRUE(v4.waitForReadyRead(2000));
    const QNetworkDatagram login = v4.receiveDatagram();
    EXPECT_EQ(login.data(), QByteArray("LOGIN"));

    // Sent in this order; the stranger is on the peer's port but at an address the name never had.
    const struct {
        QUdpSocket* from;
        QHostAddress clientAddress;
        const char* payload;
    } sends[] = {
        {&stranger, login.senderAddress(), "FROM-A-STRANGER"},
        {&v6, QHostAddress::LocalHostIPv6, "FROM-V6"},
        {&v4, login.senderAddress(), "FROM-V4"},
    };
    for (const auto& send : sends)
        ASSERT_EQ(send.from->writeDatagram(send.payload, send.clientAddress, socket.localPort()), qint64(qstrlen(send.payload)));
    std::vector<std::string> heard;
    char buffer[64];
    // The loop ends at the first 300 ms without a datagram, which also gives the stranger's
    // datagram time to turn up if it were let through.
    while (const auto size = socket.receive(buffer, sizeof buffer, 300ms))
        heard.emplace_back(buffer, *size);
    EXPECT_EQ(heard, (std::vector<std::string>{"FROM-V6", "FROM-V4"}));
}
