// SPDX-License-Identifier: GPL-3.0-or-later
#include "testnet/ClipVoice.h"
#include "testnet/FeedJson.h"
#include "testnet/RiffWavReader.h"
#include "testnet/TestNetwork.h"
#include "testnet/Wire.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkDatagram>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>
#include <QUdpSocket>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace quokka::testnet;
using namespace std::chrono_literals;

namespace {

// An upper bound rather than a delay: receive() returns as soon as a match arrives, and httpsGet()
// uses it as the transfer timeout, so only a failing test spends the full five seconds.
constexpr auto kWait = 5s;

// Must be called from inside a running test, because current_test_info() is null outside one. The
// key is suite and test name joined by a dot, such as "TestNetwork.ScriptedLoginAnswers", so each
// test asks for a block under its own name.
LoopbackBlock blockForThisTest()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return LoopbackBlock::unique(QString::fromLatin1(info->test_suite_name()) + '.' + QString::fromLatin1(info->name()));
}

// A bare UDP client of a master, written against the datagram layouts, without an event loop.
class RawClient {
public:
    // Binding to port 0 lets the system pick a free port, so several clients can live on one
    // address and localPort() tells them apart. A failed bind throws, because a constructor cannot
    // use the ASSERT macros.
    RawClient(const QHostAddress& bindAddress, const MasterControl& master)
        : master_(master.address()), port_(master.udpPort())
    {
        if (!socket_.bind(bindAddress, 0))
            throw std::runtime_error(socket_.errorString().toStdString());
    }

    // The result of the write is not looked at; a datagram that does not get out shows up as a
    // timeout in a later receive().
    void send(const QByteArray& datagram) { socket_.writeDatagram(datagram, master_, port_); }

    // The next datagram whose prefix matches, skipping others (PINGs come at any time).
    std::optional<QNetworkDatagram> receive(const char* prefix, std::chrono::milliseconds timeout = kWait)
    {
        // The deadline is fixed once, so skipped datagrams such as a steady run of PINGs cannot
        // stretch the wait.
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            // Draining the queue comes before the deadline check, so a datagram that has already
            // arrived is found even with a zero timeout. Datagrams that do not match are dropped
            // for good, not kept for a later call.
            while (socket_.hasPendingDatagrams()) {
                QNetworkDatagram datagram = socket_.receiveDatagram();
                if (datagram.data().startsWith(prefix))
                    return datagram;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left <= 0ms)
                return std::nullopt;
            // Blocks on the socket itself, which is why no event loop is needed. The return value
            // can be ignored: after data, a timeout or an error the loop looks at the queue and
            // the clock again.
            socket_.waitForReadyRead(int(left.count()));
        }
    }

    // Everything already delivered; loopback delivery is complete when the sender's call returns.
    std::vector<QByteArray> pending()
    {
        // Takes the datagrams off the socket without waiting, so a later receive() will not see
        // them. An empty result only means something once the master is known to have handled what
        // was sent.
        std::vector<QByteArray> out;
        while (socket_.hasPendingDatagrams())
            out.push_back(socket_.receiveDatagram().data());
        return out;
    }

    quint16 localPort() const { return socket_.localPort(); }

    // Returns once the PONG is sent, not once the master has processed it, so callers that depend
    // on the room must wait for it to show up in the station list. A missing ACK throws instead of
    // using ASSERT_TRUE, which would only leave this helper and let the test run on.
    void loginInto(const QString& call, const QString& room)
    {
        send(Wire::login(call, QStringLiteral("1234")));
        if (!receive("ACK"))
            throw std::runtime_error("no ACK");
        send(Wire::info(call, QStringLiteral("WINDOWS"), QStringLiteral("0.12")));
        send(Wire::pong(call, room));
    }

private:
    QUdpSocket socket_;
    QHostAddress master_;
    quint16 port_;
};

// Builds a full-size frame whose payload depends on the sequence number, so a relayed frame can be
// compared byte for byte with what was sent.
QByteArray voiceFrame(const QString& call, const QString& room, quint8 type, quint8 session, quint16 sequence)
{
    DpcmFrame frame;
    frame.call = call;
    frame.room = room;
    frame.dmrId = 1234567;
    frame.sequence = sequence;
    frame.type = type;
    frame.session = session;
    frame.pcm.resize(Wire::kPayloadSize);
    // The values climb by 7 and wrap at 256. Sequence 0 gives 0, 7, 14 and sequence 1 gives 1, 8,
    // 15, so shifted, blanked or swapped payloads would not compare equal.
    for (int i = 0; i < frame.pcm.size(); ++i)
        frame.pcm[i] = char(i * 7 + sequence);
    return Wire::dpcm(frame);
}

bool anyStartsWith(const std::vector<QByteArray>& datagrams, const char* prefix)
{
    return std::any_of(datagrams.begin(), datagrams.end(), [&](const QByteArray& d) { return d.startsWith(prefix); });
}

struct HttpsResult {
    // Stays 0 when no HTTP answer came at all, for example after a failed handshake, since an
    // absent status attribute converts to 0; error then tells why.
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
};

// Makes a blocking request by running a local event loop until the reply finishes. Each call has
// its own manager, so no connection opened by an earlier call is reused and each request goes
// through its own TLS handshake. An empty caFile leaves just the default CAs.
HttpsResult httpsGet(const QUrl& url, const QString& caFile)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    if (!caFile.isEmpty())
        tls.addCaCertificates(QSslCertificate::fromPath(caFile));
    request.setSslConfiguration(tls);
    // A stalled transfer is aborted after this time, which also emits finished(); without it the
    // loop below could run forever.
    request.setTransferTimeout(int(std::chrono::milliseconds(kWait).count()));
    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    // Everything is copied out here because the reply belongs to the manager, which is destroyed
    // when the function returns.
    HttpsResult result{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->error(), reply->readAll()};
    reply->deleteLater();
    return result;
}

// A body that is not an array is recorded as a failure but does not stop the test, and an empty
// array comes back. Callers therefore assert the size before they index into it.
QJsonArray jsonArray(const QByteArray& body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    EXPECT_TRUE(document.isArray()) << body.toStdString();
    return document.array();
}

// The path is appended directly after the port, so it has to bring its own leading slash.
QUrl masterUrl(const MasterControl& master, const QString& path)
{
    return QUrl(QStringLiteral("https://%1:%2%3").arg(master.address().toString()).arg(master.httpsPort()).arg(path));
}

} // namespace

TEST(Wire, LayoutsByteForByte)
{
    // Short values are padded with blanks on the left: "NOCALL" takes up 8 characters as "
    // NOCALL", and "1234" as "    1234".
    EXPECT_EQ(Wire::login("NOCALL", "1234"), QByteArray("LOGIN  NOCALL    1234"));
    EXPECT_EQ(Wire::info("NOCALL", "WINDOWS", "0.12"), QByteArray("INFO  NOCALL             WINDOWS 0.12"));
    // 4 for the tag, 8 for the callsign and 10 for the room, so PONG carries "ARGENTINA1" whole,
    // unlike the DPCM header below.
    EXPECT_EQ(Wire::pong("NOCALL", "ARGENTINA1").size(), 22);
    // The message is cut to 20 characters, which is why the text ends in "tha".
    EXPECT_EQ(Wire::pmsg("TEST", "a message longer than twenty"), QByteArray("PMSG    TESTa message longer tha"));
    EXPECT_EQ(Wire::refu(3), QByteArray("REFU\x03", 5));

    DpcmFrame frame;
    frame.call = "EA1ABC";
    frame.room = "ARGENTINA1";
    // 258 is 0x0102, whose two bytes differ and so reveal the byte order. The sequence below has
    // the same value, and the header holds 01 02 followed by 02 01: one number is stored high byte
    // first, the other low byte first.
    frame.dmrId = 258;
    frame.sequence = 258;
    frame.type = DpcmFrame::kEnd;
    frame.session = 77;
    const QByteArray bytes = Wire::dpcm(frame);
    // 30 header bytes plus 320 of payload. The frame's pcm was left empty, so the payload must
    // come out as zeros.
    ASSERT_EQ(bytes.size(), 350);
    EXPECT_EQ(bytes.left(20), QByteArray("DPCM  EA1ABCARGENTIN"));
    // The explicit length is needed because the literal contains zero bytes, at which a plain C
    // string would end. The last byte, 0x4d, is session 77.
    EXPECT_EQ(bytes.mid(20, 10), QByteArray("\x00\x00\x00\x01\x02\x02\x01\x01\x10\x4d", 10));
    EXPECT_EQ(bytes.mid(30), QByteArray(320, '\0'));

    const auto parsed = Wire::parseDpcm(bytes);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->call, "EA1ABC");
    // The DPCM header has just 8 characters for the room, so the name does not survive the round
    // trip whole.
    EXPECT_EQ(parsed->room, "ARGENTIN");
    EXPECT_EQ(parsed->dmrId, 258u);
    EXPECT_EQ(parsed->sequence, 258);
    EXPECT_EQ(parsed->type, DpcmFrame::kEnd);
    EXPECT_EQ(parsed->session, 77);
    // 29 bytes is one short of the header, so there is nothing complete to parse.
    EXPECT_FALSE(Wire::parseDpcm(bytes.left(29)));

    const auto pmsg = Wire::parsePmsg(Wire::pmsg("ARGENTINA1", "hola"));
    ASSERT_TRUE(pmsg);
    EXPECT_EQ(pmsg->first, "ARGENTINA1");
    EXPECT_EQ(pmsg->second, "hola");
}

TEST(FeedJson, StartPtt2CutsToElapsedMinutesAndSeconds)
{
    // 3725 s is 1 h, 2 min and 5 s. Splitting the text at commas makes the third piece "
    // 01:02:05"; its leading blank puts the time in the second word, and dropping three characters
    // removes "01:". The blank after each comma is therefore part of the format.
    const QString text = FeedJson::startPtt2(QDateTime(QDate(2024, 5, 15), QTime(12, 34, 56), Qt::UTC), 3725s);
    EXPECT_EQ(text, "Wed, 15 May 2024 12:34:56 GMT, 01:02:05");
    // The monitor's cut: third comma piece, its second blank-separated word, less three characters.
    EXPECT_EQ(text.split(',')[2].split(' ')[1].mid(3), "02:05");
}

TEST(RiffWavReader, AcceptsOnlyPcm8kMono16)
{
    const auto wav = [](quint16 format, quint16 channels, quint32 rate, quint16 bits, const QByteArray& extraChunk,
                        const QByteArray& data, quint32 dataSize) {
        QByteArray fmt(16, '\0');
        qToLittleEndian(format, fmt.data());
        qToLittleEndian(channels, fmt.data() + 2);
        qToLittleEndian(rate, fmt.data() + 4);
        // Byte rate and block size are derived from the other fields so the header stays
        // consistent: the plain case gets 8000 * 1 * 16 / 8 = 16000 bytes per second and 2 bytes
        // per sample.
        qToLittleEndian(quint32(rate * channels * bits / 8), fmt.data() + 8);
        qToLittleEndian(quint16(channels * bits / 8), fmt.data() + 12);
        qToLittleEndian(bits, fmt.data() + 14);
        // The size is passed separately from the body so a header can claim a length the data does
        // not have, as the streamed case does.
        const auto chunk = [](const char* id, const QByteArray& body, quint32 size) {
            QByteArray out(id);
            out.resize(8);
            qToLittleEndian(size, out.data() + 4);
            // RIFF chunks start at even offsets, so an odd body gets a padding byte that its size
            // field does not count.
            return out + body + (body.size() % 2 ? QByteArray(1, '\0') : QByteArray());
        };
        QByteArray body = "WAVE" + chunk("fmt ", fmt, 16) + extraChunk + chunk("data", data, dataSize);
        QByteArray out("RIFF\0\0\0\0", 8);
        // The RIFF size leaves out its own 8-byte header. The plain case has 4 for "WAVE", 24 for
        // the format chunk and 14 for the data chunk, giving 42 in a file of 50 bytes.
        qToLittleEndian(quint32(body.size()), out.data() + 4);
        return out + body;
    };
    const QByteArray samples("\x01\x00\xff\xff\x00\x80", 6); // 1, -1, -32768
    // The literal is split before "abc" because a hex escape takes in all hex digits that follow,
    // and a, b and c are hex digits.
    const QByteArray listChunk = QByteArray("LIST\x03\x00\x00\x00" "abc" "\x00", 12); // odd size, padded
    // Every accepted case must yield the same three samples, so the streamed file has to be read
    // up to its real end despite the claimed 0xffffffff bytes. The truncated file stops at byte
    // 30, inside the format body that runs from byte 20 to 36.
    struct Case {
        const char* what;
        QByteArray file;
        bool ok;
    } cases[] = {
        {"plain", wav(1, 1, 8000, 16, {}, samples, 6), true},
        {"odd-sized chunk before data", wav(1, 1, 8000, 16, listChunk, samples, 6), true},
        {"streamed, data size unknown", wav(1, 1, 8000, 16, {}, samples, 0xffffffff), true},
        {"16 kHz", wav(1, 1, 16000, 16, {}, samples, 6), false},
        {"stereo", wav(1, 2, 8000, 16, {}, samples, 6), false},
        {"8-bit", wav(1, 1, 8000, 8, {}, samples, 6), false},
        {"float", wav(3, 1, 8000, 16, {}, samples, 6), false},
        {"not RIFF", QByteArray("RIFX") + wav(1, 1, 8000, 16, {}, samples, 6).mid(4), false},
        {"truncated header", wav(1, 1, 8000, 16, {}, samples, 6).left(30), false},
    };
    for (const auto& c : cases) {
        QString error;
        const auto pcm = RiffWavReader::parse(c.file, &error);
        ASSERT_EQ(pcm.has_value(), c.ok) << c.what << ": " << error.toStdString();
        if (pcm) {
            EXPECT_EQ(*pcm, (std::vector<qint16>{1, -1, -32768})) << c.what;
        }
    }

    // Three samples are 6 bytes, while a frame needs 320, or 160 samples. The fourth sample must
    // be 1 again, seen as the 01 00 at the end of the expected bytes.
    ClipVoice clip({1, -1, -32768});
    const QByteArray frame = clip.nextFrame();
    ASSERT_EQ(frame.size(), 320);
    EXPECT_EQ(frame.left(8), QByteArray("\x01\x00\xff\xff\x00\x80\x01\x00", 8)) << "loops over the clip";
}

TEST(TestNetwork, LoginAckPingAndRoomFromPong)
{
    const LoopbackBlock block = blockForThisTest();
    TestNetwork net(TestNetworkConfig::onBlock(block));
    MasterControl& master = net.master();
    master.setPingInterval(100ms);

    RawClient client(block.host(100), master);
    // The login is in lower case while the lookups below use "EA1ABC", so the master has to end up
    // with the station under its upper-case callsign.
    client.send(Wire::login("ea1abc", "1234"));
    ASSERT_TRUE(client.receive("ACK"));
    client.send(Wire::info("EA1ABC", "WINDOWS", "0.12"));

    const auto ping = client.receive("PING");
    ASSERT_TRUE(ping);
    EXPECT_EQ(ping->senderAddress(), master.address());
    EXPECT_EQ(ping->senderPort(), master.udpPort());

    client.send(Wire::pong("EA1ABC", "SPAIN"));
    // station() may come back empty, so value_or() supplies a blank entry and the condition is
    // simply false until the PONG has been processed.
    ASSERT_TRUE(TestNetwork::waitUntil([&] { return master.station("EA1ABC").value_or(StationInfo{}).room == "SPAIN"; }, kWait));
    client.send(Wire::pong("EA1ABC", "ARGENTINA"));
    ASSERT_TRUE(TestNetwork::waitUntil([&] { return master.station("EA1ABC").value_or(StationInfo{}).room == "ARGENTINA"; }, kWait));
    const StationInfo station = *master.station("EA1ABC");
    EXPECT_EQ(station.device, "WINDOWS");
    EXPECT_EQ(station.version, "0.12");
    EXPECT_EQ(station.port, client.localPort());

    // Every datagram is on record, in order, with its sender.
    const auto received = master.received().all();
    // One LOGIN, one INFO and two PONGs; the PINGs do not count because the master sent them.
    ASSERT_GE(received.size(), 4u);
    EXPECT_TRUE(received[0].startsWith("LOGIN"));
    EXPECT_TRUE(received[1].startsWith("INFO"));
    EXPECT_EQ(received[0].sender, block.host(100));
    EXPECT_EQ(received[0].senderPort, client.localPort());

    // A callsign longer than its 8-character field is sent whole; the fields after it shift.
    RawClient longCall(block.host(101), master);
    longCall.send(Wire::login("EA1ABCDEF", "1234"));
    ASSERT_TRUE(longCall.receive("ACK"));
    longCall.send(Wire::info("EA1ABCDEF", "ANDROID", "0.12"));
    ASSERT_TRUE(TestNetwork::waitUntil([&] { return master.station("EA1ABCDEF").value_or(StationInfo{}).device == "ANDROID"; }, kWait));

    // The datagram names no callsign, so the master has to find the station by where it came from.
    client.send(Wire::logout());
    ASSERT_TRUE(TestNetwork::waitUntil([&] { return !master.station("EA1ABC"); }, kWait));
}

TEST(TestNetwork, ScriptedLoginAnswers)
{
    const LoopbackBlock block = blockForThisTest();
    TestNetwork net(TestNetworkConfig::onBlock(block));
    MasterControl& master = net.master();

    // 77 is there to show that the reason byte is passed through as given, not just for the small
    // values. Each round uses a new client, so an old refusal cannot be mistaken for the current
    // one.
    for (const quint8 reason : {1, 2, 3, 77}) {
        master.setLoginResponse(LoginResponse::refuse(reason));
        RawClient client(block.host(100), master);
        client.send(Wire::login("EA1ABC", "1234"));
        const auto refusal = client.receive("REFU");
        ASSERT_TRUE(refusal) << int(reason);
        EXPECT_EQ(refusal->data(), Wire::refu(reason));
    }
    EXPECT_TRUE(master.stations().empty());

    // Silent to everyone but one callsign.
    master.setLoginResponse(LoginResponse::silent());
    // The answer set for one callsign takes precedence over the general one.
    master.setLoginResponseFor("LU1XYZ", LoginResponse::accept());
    RawClient ignored(block.host(100), master);
    RawClient accepted(block.host(101), master);
    ignored.send(Wire::login("EA1ABC", "1234"));
    accepted.send(Wire::login("LU1XYZ", "1234"));
    ASSERT_TRUE(accepted.receive("ACK"));
    // Without waiting for this login to reach the master, the empty queue checked below could just
    // mean it had not been read yet.
    ASSERT_TRUE(master.waitForDatagram([&](const ReceivedDatagram& d) { return d.senderPort == ignored.localPort(); }, kWait));
    master.stations(); // a round trip through the master: anything it sent is delivered by now
    EXPECT_TRUE(ignored.pending().empty());
    ASSERT_EQ(master.stations().size(), 1u);
    EXPECT_EQ(master.stations()[0].call, "LU1XYZ");
}

TEST(TestNetwork, VoiceRelayedUnchangedWithinTheRoomOnly)
{
    const LoopbackBlock block = blockForThisTest();
    TestNetwork net(TestNetworkConfig::onBlock(block));
    MasterControl& master = net.master();

    RawClient talker(block.host(100), master);
    RawClient listener(block.host(101), master);
    RawClient elsewhere(block.host(102), master);
    talker.loginInto("EA1ABC", "TEST");
    listener.loginInto("LU1XYZ", "TEST");
    elsewhere.loginInto("XE1QQQ", "SPAIN");
    // Relaying depends on the rooms, and loginInto() does not wait for its PONG to take effect.
    // Voice sent before all three rooms are known could miss the listener.
    ASSERT_TRUE(TestNetwork::waitUntil([&] {
        const auto stations = master.stations();
        return stations.size() == 3 && std::all_of(stations.begin(), stations.end(), [](auto& s) { return !s.room.isEmpty(); });
    }, kWait));

    // Goes out before the first voice frame so that the message is already known when the
    // transmission is listed.
    talker.send(Wire::pmsg("TEST", "hello all"));
    const QByteArray first = voiceFrame("EA1ABC", "TEST", DpcmFrame::kVoice, 42, 0);
    talker.send(first);
    // The listener's copy is awaited before the other two queues are examined; until it arrives,
    // their being empty would prove nothing.
    const auto relayed = listener.receive("DPCM");
    ASSERT_TRUE(relayed);
    EXPECT_EQ(relayed->data(), first);
    EXPECT_EQ(relayed->senderAddress(), master.address());
    EXPECT_EQ(relayed->senderPort(), master.udpPort());
    EXPECT_FALSE(anyStartsWith(elsewhere.pending(), "DPCM"));
    EXPECT_FALSE(anyStartsWith(talker.pending(), "DPCM")) << "never echoed to the talker";

    // In progress: listed in active.json with its message.
    const auto active = master.activeTransmissions();
    ASSERT_EQ(active.size(), 1u);
    EXPECT_EQ(active[0].call, "EA1ABC");
    EXPECT_EQ(active[0].room, "TEST");
    EXPECT_EQ(active[0].message, "hello all");
    EXPECT_EQ(active[0].session, 42);

    // Same session, next sequence number: the end frame is relayed like voice and also takes the
    // transmission off the active list.
    const QByteArray end = voiceFrame("EA1ABC", "TEST", DpcmFrame::kEnd, 42, 1);
    talker.send(end);
    const auto relayedEnd = listener.receive("DPCM");
    ASSERT_TRUE(relayedEnd);
    EXPECT_EQ(relayedEnd->data(), end);
    EXPECT_TRUE(master.activeTransmissions().empty());

    // A frame of the wrong size is not passed on.
    talker.send(first.left(349));
    // The frame was one byte short of 350. This call is made for its round trip through the
    // master, so the frame has been dealt with before the listener's queue is checked.
    master.stations();
    EXPECT_FALSE(anyStartsWith(listener.pending(), "DPCM"));

    // A PONG moves the listener: now the other room hears the talker and it does not.
    listener.send(Wire::pong("LU1XYZ", "SPAIN"));
    talker.send(Wire::pong("EA1ABC", "SPAIN"));
    ASSERT_TRUE(TestNetwork::waitUntil([&] { return master.station("EA1ABC")->room == "SPAIN" && master.station("LU1XYZ")->room == "SPAIN"; }, kWait));
    // A new session number starting again at sequence 0 makes this a separate transmission from
    // the one ended above.
    const QByteArray second = voiceFrame("EA1ABC", "SPAIN", DpcmFrame::kVoice, 43, 0);
    talker.send(second);
    const auto heard = elsewhere.receive("DPCM");
    ASSERT_TRUE(heard);
    EXPECT_EQ(heard->data(), second);
    ASSERT_TRUE(listener.receive("DPCM"));
}

TEST(TestNetwork, InjectsFromTheMasterAndFromElsewhere)
{
    const LoopbackBlock block = blockForThisTest();
    TestNetwork net(TestNetworkConfig::onBlock(block));
    MasterControl& master = net.master();
    RawClient client(block.host(100), master);
    client.loginInto("EA1ABC", "TEST");
    ASSERT_TRUE(TestNetwork::waitUntil([&] { return master.station("EA1ABC").has_value(); }, kWait));

    ASSERT_TRUE(master.sendToStation("EA1ABC", "PGPS something"));
    const auto injected = client.receive("PGPS");
    ASSERT_TRUE(injected);
    EXPECT_EQ(injected->senderPort(), master.udpPort());

    // Source port 0 leaves the choice to the system, so the PING comes from the master's address
    // but a different port. Only the port tells it apart from a genuine one.
    master.sendFrom(master.address(), 0, block.host(100), client.localPort(), Wire::ping());
    const auto spoofed = client.receive("PING");
    ASSERT_TRUE(spoofed);
    EXPECT_EQ(spoofed->senderAddress(), master.address());
    EXPECT_NE(spoofed->senderPort(), master.udpPort());
}

TEST(TestNetwork, HttpsFeedsOverVerifiedTls)
{
    const LoopbackBlock block = blockForThisTest();
    TestNetworkConfig config = TestNetworkConfig::onBlock(block, 2);
    // Both masters can use the same port number because each has its own address in the block.
    for (auto& master : config.masters)
        master.httpsPort = 9443;
    BotConfig bot;
    bot.call = "EA1BOT";
    bot.room = "MEXICO";
    bot.message = "on the air";
    config.bots.push_back(bot);
    TestNetwork net(config);
    MasterControl& master = net.master();

    const auto masters = httpsGet(QUrl(net.directoryUrl().toString() + "/masters.json"), net.caFile());
    ASSERT_EQ(masters.status, 200) << masters.error;
    const QJsonArray masterList = jsonArray(masters.body);
    ASSERT_EQ(masterList.size(), 2);
    EXPECT_EQ(masterList[0].toObject()["name"].toString(), "Testnet 1");
    EXPECT_EQ(masterList[1].toObject()["master"].toString(), block.host(3).toString());

    const auto rooms = jsonArray(httpsGet(masterUrl(master, "/api/rooms4.json"), net.caFile()).body);
    ASSERT_EQ(rooms.size(), qsizetype(RoomInfo::defaults().size()));
    EXPECT_EQ(rooms[0].toObject(), (QJsonObject{{"room", "TEST"}, {"country", "quokka"}, {"type", "local"}}));

    // Both sides are checked: the bot knowing it is logged in does not yet mean the master has its
    // room, which the feed below must show.
    ASSERT_TRUE(TestNetwork::waitUntil([&] { return net.botLoggedIn(0) && master.station("EA1BOT").value_or(StationInfo{}).room == "MEXICO"; }, kWait));
    const auto whois = jsonArray(httpsGet(masterUrl(master, "/api/whois.json"), net.caFile()).body);
    ASSERT_EQ(whois.size(), 1);
    EXPECT_EQ(whois[0].toObject()["Call"].toString(), "EA1BOT");
    EXPECT_EQ(whois[0].toObject()["device"].toString(), "ANDROID");
    EXPECT_EQ(whois[0].toObject()["room"].toString(), "MEXICO");

    // Long enough for the transmission to be still running when active.json is fetched; a short
    // one could end first and leave the list empty.
    ASSERT_TRUE(net.botTalk(0, 10s));
    ASSERT_TRUE(TestNetwork::waitUntil([&] { return !master.activeTransmissions().empty(); }, kWait));
    const auto active = jsonArray(httpsGet(masterUrl(master, "/api/active.json"), net.caFile()).body);
    ASSERT_EQ(active.size(), 1);
    const QJsonObject record = active[0].toObject();
    EXPECT_EQ(record["Call"].toString(), "EA1BOT");
    EXPECT_EQ(record["room"].toString(), "MEXICO");
    EXPECT_EQ(record["message"].toString(), "on the air");
    // One comma follows the weekday and one precedes the elapsed time, giving the three pieces
    // that the FeedJson test takes apart.
    EXPECT_EQ(record["startPTT2"].toString().split(',').size(), 3);

    master.setHttpOverride("/api/whois.json", {503, "busy", "text/plain"});
    const auto overridden = httpsGet(masterUrl(master, "/api/whois.json"), net.caFile());
    EXPECT_EQ(overridden.status, 503);
    EXPECT_EQ(overridden.body, "busy");
    // The normal fetch and the overridden one both count, so an override does not hide requests
    // from the record.
    EXPECT_EQ(master.httpRequests().count("/api/whois.json"), 2u);

    // Without the test CA the certificate is not trusted.
    const auto untrusted = httpsGet(masterUrl(master, "/api/rooms4.json"), QString());
    // The handshake fails before any HTTP is exchanged, so there is no status to test and the
    // error is checked instead.
    EXPECT_EQ(untrusted.error, QNetworkReply::SslHandshakeFailedError);
}

TEST(TestNetwork, BotTransmissionIsPacedCountedAndEnded)
{
    const LoopbackBlock block = blockForThisTest();
    TestNetworkConfig config = TestNetworkConfig::onBlock(block);
    BotConfig bot;
    bot.call = "EA1BOT";
    bot.dmrId = 2140001;
    bot.room = "TEST";
    config.bots.push_back(bot);
    TestNetwork net(config);
    MasterControl& master = net.master();

    RawClient listener(block.host(100), master);
    listener.loginInto("LU1XYZ", "TEST");
    // The listener must be in the room before the bot talks, or it would miss the first frames and
    // the count and sequence checks below would fail.
    ASSERT_TRUE(TestNetwork::waitUntil([&] {
        return net.botLoggedIn(0) && master.station("LU1XYZ").value_or(StationInfo{}).room == "TEST"
               && master.station("EA1BOT").value_or(StationInfo{}).room == "TEST";
    }, kWait));

    std::vector<quint8> sessions;
    for (int transmission = 0; transmission < 2; ++transmission) {
        ASSERT_TRUE(net.botTalk(0, 200ms));
        std::vector<DpcmFrame> frames;
        for (;;) {
            const auto datagram = listener.receive("DPCM");
            ASSERT_TRUE(datagram);
            ASSERT_EQ(datagram->data().size(), Wire::kFrameSize);
            // The size check just above ensures a complete header, so the parsed result can be
            // dereferenced directly.
            frames.push_back(*Wire::parseDpcm(datagram->data()));
            if (frames.back().type == DpcmFrame::kEnd)
                break;
        }
        // 200 ms divided by 20 ms gives sequences 0 to 9 for voice, and the end frame continues
        // with 10.
        ASSERT_EQ(frames.size(), 11u) << "10 voice frames of 20 ms, then the end frame";
        for (std::size_t i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(frames[i].sequence, i);
            EXPECT_EQ(frames[i].session, frames[0].session);
            EXPECT_EQ(frames[i].call, "EA1BOT");
            EXPECT_EQ(frames[i].dmrId, 2140001u);
        }
        EXPECT_NE(frames[0].pcm, QByteArray(320, '\0')) << "a tone, not silence";
        EXPECT_EQ(frames.back().pcm, QByteArray(320, '\0'));
        sessions.push_back(frames[0].session);
        // The end frame can reach the listener before the bot's counter is seen to rise. Waiting
        // here also keeps the next botTalk() from overlapping this transmission.
        ASSERT_TRUE(TestNetwork::waitUntil([&] { return net.botTransmissions(0) == transmission + 1; }, kWait));
    }
    EXPECT_NE(sessions[0], sessions[1]) << "a fresh session id per transmission";
    EXPECT_GE(sessions[0], 1);
    EXPECT_LE(sessions[0], 253);
}

TEST(TestNetwork, AddressesAlreadyTakenAreReportedAndNothingIsLeftRunning)
{
    const LoopbackBlock block = blockForThisTest();
    TestNetwork first(TestNetworkConfig::onBlock(block));
    TestNetworkConfig clash = TestNetworkConfig::onBlock(block);
    clash.directoryPort = 8444; // the directory host is free, the master's UDP port is not
    // When a constructor throws, the object's destructor does not run, so the partly started
    // network has to be taken down during the construction failure itself.
    EXPECT_THROW(TestNetwork second(clash), std::runtime_error);

    // The first network is unharmed.
    RawClient client(block.host(100), first.master());
    client.send(Wire::login("EA1ABC", "1234"));
    EXPECT_TRUE(client.receive("ACK"));
}
