// SPDX-License-Identifier: GPL-3.0-or-later
#include "testnet/AprsPasscode.h"
#include "testnet/TestNetwork.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTcpSocket>
#include <gtest/gtest.h>

using namespace quokka::testnet;
using namespace std::chrono_literals;

namespace {

// The same five seconds in the two forms the calls below take: chrono for the test network, int
// milliseconds for Qt. Change both together.
constexpr auto kWait = 5s;
constexpr int kWaitMs = 5000;

// Call it only from a running test: current_test_info() is null outside one. The name passed on is
// suite and test joined by a dot, for example "AprsIsServer.SplitWritesAndClose".
TestNetworkConfig configForThisTest()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return TestNetworkConfig::onBlock(
        LoopbackBlock::unique(QString::fromLatin1(info->test_suite_name()) + '.' + QString::fromLatin1(info->name())));
}

// Reads one LF-ended line from a blocking socket (no event loop needed).
QByteArray readLine(QTcpSocket& socket)
{
    // A line may come in pieces, so this waits until its LF is buffered. The buffer is looked at
    // before waiting, because waitForReadyRead() wants new data and would stall on a line that is
    // already here. The time limit holds for one wait, not for the whole line. An empty result
    // means timeout or disconnect, as a real line has at least its LF.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(kWaitMs))
            return {};
    }
    return socket.readLine();
}

// A status of 0 means that no HTTP answer came: the missing attribute converts to 0, and `error`
// tells why.
struct HttpsResult {
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
};

// Sends one request and blocks in an event loop of its own until the reply has finished. Error
// statuses such as 404 come back in the result like a success does, so callers compare `status`.
HttpsResult https(const QByteArray& method, const QString& url, const QByteArray& body, const QString& caFile)
{
    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(url)};
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // Added to the system's authorities for this request only. Without it the TLS handshake with
    // the local server would fail, unless its certificate were known to the system.
    tls.addCaCertificates(QSslCertificate::fromPath(caFile));
    request.setSslConfiguration(tls);
    // Also what bounds loop.exec() below: a stalled transfer is aborted, which still emits
    // finished().
    request.setTransferTimeout(kWaitMs);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/x-www-form-urlencoded"));
    QNetworkReply* reply = manager.sendCustomRequest(request, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    HttpsResult result{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->error(), reply->readAll()};
    reply->deleteLater();
    return result;
}

} // namespace

TEST(AprsIsPasscode, StandardHashOfTheCallsignWithoutSsid)
{
    // The last two rows show that case and SSID do not count. The first two differ in letter O
    // (0x4F) against digit zero (0x30), whose XOR is 0x7F, and the codes differ by just that:
    // 12960 ^ 127 = 13023.
    for (const auto& [call, code] : {std::pair{"NOCALL", 12960}, {"N0CALL", 13023}, {"n0call-11", 13023}})
        EXPECT_EQ(aprsIsPasscode(QString::fromLatin1(call)), code) << call;
}

TEST(AprsIsServer, AnswersLoginsAndRecordsEveryLine)
{
    TestNetwork net(configForThisTest());
    AprsIsControl& aprs = net.aprsIs();
    struct Case {
        QByteArray login;
        QByteArray answer;
        bool verified;
    };
    // The first passcode belongs to N0CALL without its SSID, yet the answer repeats the SSID. The
    // second is off by one, and the third is the -1 of a receive-only login, sent with a bare LF.
    const Case cases[] = {
        {"user N0CALL-9 pass 13023 vers Test 1.0\r\n", "# logresp N0CALL-9 verified, server TESTNET\r\n", true},
        {"user N0CALL pass 13024 vers Test 1.0\r\n", "# logresp N0CALL unverified, server TESTNET\r\n", false},
        {"user NOCALL pass -1 vers Test 1.0\n", "# logresp NOCALL unverified, server TESTNET\r\n", false},
    };
    // Kept outside the loop because the server's record runs on across connections: 2, 4, then 6
    // lines.
    std::vector<QByteArray> expectedLines;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.login.toStdString());
        QTcpSocket socket;
        socket.connectToHost(aprs.address(), aprs.port());
        ASSERT_TRUE(socket.waitForConnected(kWaitMs));
        // The banner must be taken off first, or it would be read as the answer to the login.
        EXPECT_TRUE(readLine(socket).startsWith("# ")); // the banner
        // Login and filter go out in one write, so the server has to split them itself.
        socket.write(c.login + "#filter b/N0CALL-*\r\n");
        ASSERT_TRUE(socket.waitForBytesWritten(kWaitMs));
        EXPECT_EQ(readLine(socket), c.answer);
        expectedLines.insert(expectedLines.end(), {c.login, "#filter b/N0CALL-*\r\n"});
        // The login answer proves only that the first line was handled; the filter line may still
        // be on its way.
        ASSERT_TRUE(aprs.waitForLines(expectedLines.size(), kWait));
        EXPECT_EQ(aprs.lines(), expectedLines);
        ASSERT_TRUE(aprs.lastLogin());
        EXPECT_EQ(aprs.lastLogin()->verified, c.verified);
        EXPECT_EQ(aprs.lastLogin()->software, QStringLiteral("Test 1.0"));
    }
    EXPECT_EQ(aprs.connections(), 3);
}

TEST(AprsIsServer, SplitWritesAndClose)
{
    TestNetwork net(configForThisTest());
    AprsIsControl& aprs = net.aprsIs();
    QTcpSocket socket;
    socket.connectToHost(aprs.address(), aprs.port());
    ASSERT_TRUE(socket.waitForConnected(kWaitMs));
    // Takes the banner away, so that readAll() below sees nothing but the split text.
    readLine(socket);
    // The socket can be connected before the server has taken the client on, and sending needs
    // that client.
    ASSERT_TRUE(aprs.waitForClient(kWait));

    aprs.sendSplit("W1AW>APRS::N0CALL   :hel", "lo{1\r\n", 300ms);
    ASSERT_TRUE(socket.waitForReadyRead(kWaitMs));
    // This empties the buffer, so the next readLine() has to wait for the second half and returns
    // that alone.
    EXPECT_EQ(socket.readAll(), "W1AW>APRS::N0CALL   :hel"); // the rest is not there yet
    EXPECT_EQ(readLine(socket), "lo{1\r\n");

    aprs.send("# last\r\n");
    aprs.closeClient();
    EXPECT_EQ(readLine(socket), "# last\r\n");
    // The close may already have been noticed while reading the last line, and
    // waitForDisconnected() returns false on an unconnected socket, hence the state is looked at
    // first.
    EXPECT_TRUE(socket.state() == QAbstractSocket::UnconnectedState || socket.waitForDisconnected(kWaitMs));
    EXPECT_TRUE(TestNetwork::waitUntil([&] { return !aprs.hasClient(); }, kWait));
}

TEST(LogbookServices, ScriptedAnswersAndEveryRequestRecorded)
{
    TestNetwork net(configForThisTest());
    LogbookServices& logbook = net.logbook();
    // The line breaks on both sides make this match a whole line, not part of a longer one.
    EXPECT_TRUE(net.servicesSection().contains(QStringLiteral("\neqsl = %1\n").arg(logbook.eqslUrl())));
    EXPECT_TRUE(net.servicesSection().contains(QStringLiteral("\nqrz_logbook = %1\n").arg(logbook.qrzLogbookUrl())));
    const QString eqsl = logbook.eqslUrl() + LogbookServices::kEqslPath;
    const QString qrz = logbook.qrzLogbookUrl() + LogbookServices::kQrzPath;

    // Answers are used up in the order queued, so these four belong to the first four POSTs in the
    // table below. The eQSL answer waits in a queue of its own.
    logbook.queueQrz(LogbookServices::qrzOk(QStringLiteral("77")));
    logbook.queueQrz(LogbookServices::qrzFail(QStringLiteral("duplicate: 1/2")));
    logbook.queueQrz(LogbookServices::qrzInvalidKey());
    logbook.queueQrz(ServiceAnswer::reply(404, "not here"));
    logbook.queueEqsl(ServiceAnswer::reply(500, "oops"));
    struct Case {
        QByteArray method;
        QString url;
        QByteArray body;
        int status;
        QByteArray reply; // for status 200
    };
    const QByteArray form = "KEY=K&ACTION=INSERT&ADIF=%3Ccall%3A1%3EA%3Ceor%3E";
    // The order matters. The fifth POST finds the QRZ queue empty and gets the default answer with
    // LOGID 1001; likewise the first eQSL GET takes the queued 500 and the second gets the default
    // 200.
    const Case cases[] = {
        {"POST", qrz, form, 200, "RESULT=OK&LOGID=77&COUNT=1"},
        {"POST", qrz, form, 200, "RESULT=FAIL&REASON=duplicate%3A%201%2F2&EXTENDED="},
        {"POST", qrz, form, 200, "RESULT=AUTH&REASON=invalid%20api%20key&EXTENDED="},
        {"POST", qrz, form, 404, {}},
        {"POST", qrz, form, 200, "RESULT=OK&LOGID=1001&COUNT=1"}, // unscripted
        {"GET", qrz, {}, 405, {}},
        {"GET", eqsl + "?ADIFData=a%26b&EQSL_USER=u+1", {}, 500, {}},
        {"GET", eqsl + "?ADIFData=x", {}, 200, {}},
        {"POST", eqsl, "x", 405, {}},
        {"GET", logbook.eqslUrl() + "/elsewhere", {}, 404, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method.toStdString() + ' ' + c.url.toStdString());
        const HttpsResult result = https(c.method, c.url, c.body, net.caFile());
        EXPECT_EQ(result.status, c.status);
        if (!c.reply.isEmpty()) {
            EXPECT_EQ(result.body, c.reply);
        }
    }

    const std::vector<RecordedRequest> requests = logbook.requests();
    // Refused requests (405, 404) are recorded too, which makes ten. It is an ASSERT because the
    // checks below index into the list.
    ASSERT_EQ(requests.size(), std::size(cases));
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/api");
    EXPECT_EQ(requests[0].body, form);
    EXPECT_EQ(requests[0].headers.value("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(RecordedRequest::names(requests[0].bodyFields()), (QList<QString>{"KEY", "ACTION", "ADIF"}));
    EXPECT_EQ(RecordedRequest::field(requests[0].bodyFields(), QStringLiteral("ADIF")), QStringLiteral("<call:1>A<eor>"));
    EXPECT_EQ(requests[6].method, "GET");
    EXPECT_EQ(requests[6].path, "/qslcard/importADIF.cfm");
    // The raw query stays encoded. Fields are split before they are decoded, so %26 becomes an
    // ampersand inside the value "a&b" instead of starting a new field, and + becomes a space.
    EXPECT_EQ(requests[6].query, "ADIFData=a%26b&EQSL_USER=u+1");
    EXPECT_EQ(requests[6].queryFields(),
              (RecordedRequest::Fields{{QStringLiteral("ADIFData"), QStringLiteral("a&b")},
                                       {QStringLiteral("EQSL_USER"), QStringLiteral("u 1")}}));
    const HttpsResult page = https("GET", eqsl, {}, net.caFile());
    EXPECT_TRUE(page.body.contains("1 out of 1 records added"));

    // Dropped, and so is Qt's own re-send of it; the next request is answered again.
    logbook.queueQrz(ServiceAnswer::dropped());
    // The connection closes without any HTTP answer, hence status 0 together with a network error.
    const HttpsResult dropped = https("POST", qrz, form, net.caFile());
    EXPECT_EQ(dropped.status, 0);
    EXPECT_NE(dropped.error, QNetworkReply::NoError);
    EXPECT_EQ(https("POST", qrz, "other", net.caFile()).status, 200);
}
