// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/Adif.h"
#include "logbook/EqslUpload.h"
#include "logbook/QrzReply.h"
#include "logbook/QrzUpload.h"
#include "logbook/LocalHttpServer.h"
#include "support/QtApp.h"

#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QTimer>
#include <gtest/gtest.h>

using namespace quokka;
using quokka::test::LocalHttpServer;

namespace {

LogRecord contact(const QString& callsign, const QString& comment)
{
    LogRecord record;
    record.callsign = callsign;
    record.date = QStringLiteral("05/03/2024");
    record.time = QStringLiteral("14:07");
    record.band = QStringLiteral("2m");
    record.frecuency = QStringLiteral("144.000");
    record.comment = comment;
    return record;
}

// An address where nothing listens: a port that was free a moment ago.
QString closedAddress()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

// Constructed before the fixture's Qt members, which need the application.
struct Application {
    Application() { test::ensureApplication(); }
};

class UploadTest : public ::testing::Test {
protected:

    UploadEndpoints endpoints() const { return {server.baseAddress(), server.baseAddress(), QSslConfiguration()}; }

    Application application;
    LocalHttpServer server;
    QNetworkAccessManager network;
};

// A QRZ pass run to its end; every error box is "answered" at once.
struct QrzRun {
    QStringList boxes;
    std::optional<QString> lines;
    QList<int> requestsSeenAtBox;
};

QrzRun runQrz(QNetworkAccessManager& network, const UploadEndpoints& endpoints, const QStringList& records,
              LocalHttpServer* server)
{
    QrzRun run;
    QrzUpload upload(network, endpoints);
    QObject::connect(&upload, &QrzUpload::errorBoxRequested, [&](const QString& title, const QString& text) {
        run.boxes << title + ": " + text;
        // The box stays "open" for a while; the pass must not send anything meanwhile.
        QTimer::singleShot(50, &upload, [&] {
            run.requestsSeenAtBox << (server ? int(server->requests.size()) : -1);
            upload.resume();
        });
    });
    QObject::connect(&upload, &QrzUpload::finished, [&](const QString& lines) { run.lines = lines; });
    upload.start(records, QStringLiteral("KEY-1234-5678"));
    EXPECT_TRUE(test::waitFor([&] { return run.lines.has_value(); }, 15000));
    return run;
}

} // namespace

TEST(QrzReply, EachKindOfReply)
{
    using T = QrzReply::Transport;
    struct Case {
        T transport;
        int status;
        QByteArray body;
        std::optional<QString> replyText;
        QString box;
    };
    const QString unexpected = QStringLiteral("something unexpected has happened.");
    const Case cases[] = {
        {T::Answered, 200, "STATUS=OK&LOGID=123&COUNT=1", QStringLiteral("STATUS=OK&LOGID=123&COUNT=1"), {}},
        {T::Answered, 200, "STATUS=FAIL&REASON=wrong%20date%3A%201%2F2", QStringLiteral("STATUS=FAIL&REASON=wrong date: 1/2"), {}},
        {T::Answered, 200, "STATUS=OK%0Amore", QStringLiteral("STATUS=OK\nmore"), {}},
        {T::Answered, 200, "\nSTATUS=OK&LOGID=1", std::nullopt, {}},
        {T::Answered, 200, "%0ASTATUS=OK&LOGID=1", std::nullopt, {}},
        {T::Answered, 200, "", std::nullopt, unexpected},
        {T::Answered, 200, "STATUS=AUTH&REASON=invalid%20api%20key%20ABC", std::nullopt,
         QStringLiteral("The API key configured is not correct.")},
        {T::Answered, 404, "not here", std::nullopt, QStringLiteral("The API URL could not be found.")},
        {T::Answered, 500, "STATUS=OK&LOGID=1", std::nullopt, {}},
        {T::Unreachable, 0, {}, std::nullopt, QStringLiteral("Unable to connect to QRZ.")},
        {T::OtherFailure, 0, {}, std::nullopt, unexpected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.toStdString() + " / " + std::to_string(c.status));
        const QrzReply reply = QrzReply::interpret(c.transport, c.status, c.body);
        EXPECT_EQ(reply.replyText, c.replyText);
        EXPECT_EQ(reply.errorBox, c.box);
    }
}

TEST(QrzReply, ResultLines)
{
    struct Case {
        const char* reply;
        const char* lines;
    };
    for (const Case& c : {Case{"STATUS=OK&LOGID=123&COUNT=1", "QSO uploaded to QRZ (LOGID 123)\n"},
                          Case{"STATUS=FAIL&REASON=duplicate&EXTENDED=", "QRZ has send the following reason:STATUS=FAIL\n"
                                                                         "REASON=duplicate\nEXTENDED=\n"},
                          Case{"STATUS=FAIL&LOGID=5", "QRZ has send the following reason:STATUS=FAIL\nLOGID=5\n"},
                          Case{"STATUS=OK&LOGID=", "QSO upload to QRZ failed!."},
                          Case{"whatever", "QSO upload to QRZ failed!."}}) {
        EXPECT_EQ(QrzReply::resultLines(QString::fromLatin1(c.reply)), QString::fromLatin1(c.lines)) << c.reply;
    }
}

TEST_F(UploadTest, EqslRequestCarriesEveryValueIntact)
{
    const std::vector<LogRecord> records{contact(QStringLiteral("EA1ABC"), QStringLiteral("73 & #1 + 100% ok=yes")),
                                         contact(QStringLiteral("LU1XYZ"), QString())};
    const QString adifText = adif::eqslUploadText(QStringLiteral("NOCALL"), records, QString());
    const QString password = QStringLiteral("p&ss#w+rd=1 ñ");
    server.respond(200, "<html><head><style>p{}</style></head><body><h1>Result:</h1>\n<p>2 out of 2 records "
                        "added</p>\n<script>var x = 1;</script></body></html>");

    EqslUpload upload(network, endpoints());
    std::optional<QString> shown;
    bool finished = false;
    QObject::connect(&upload, &EqslUpload::replied, [&](const QString& text) { shown = text; });
    QObject::connect(&upload, &EqslUpload::finished, [&] { finished = true; });
    upload.start(adifText, QStringLiteral("ea1abc"), password);
    ASSERT_TRUE(test::waitFor([&] { return finished; }));

    ASSERT_EQ(server.requests.size(), 1);
    const LocalHttpServer::Request& request = server.requests.front();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path(), "/qslcard/importADIF.cfm");
    QList<QByteArray> order;
    const auto fields = LocalHttpServer::formFields(request.target.mid(request.target.indexOf('?') + 1), &order);
    EXPECT_EQ(order, (QList<QByteArray>{"ADIFData", "EQSL_USER", "EQSL_PSWD"}));
    EXPECT_EQ(fields.value("ADIFData"), adifText);
    EXPECT_TRUE(fields.value("ADIFData").contains(QStringLiteral("<qslmsg:21>73 & #1 + 100% ok=yes<APP_EQSL_QTH_NICKNAME:0> <eor>\n")));
    EXPECT_EQ(fields.value("EQSL_USER"), QStringLiteral("ea1abc"));
    EXPECT_EQ(fields.value("EQSL_PSWD"), password);
    EXPECT_EQ(shown, QStringLiteral("Result:2 out of 2 records added"));
}

TEST_F(UploadTest, EqslFailureShowsNothing)
{
    server.respond(500, "<p>oops</p>");
    for (const QString& base : {server.baseAddress(), closedAddress()}) {
        EqslUpload upload(network, {base, base, QSslConfiguration()});
        bool replied = false;
        bool finished = false;
        QObject::connect(&upload, &EqslUpload::replied, [&] { replied = true; });
        QObject::connect(&upload, &EqslUpload::finished, [&] { finished = true; });
        upload.start(QStringLiteral("<eor>\n"), QStringLiteral("user"), QStringLiteral("pass"));
        ASSERT_TRUE(test::waitFor([&] { return finished; }));
        EXPECT_FALSE(replied) << base.toStdString();
    }
}

TEST_F(UploadTest, QrzSendsOneFormPerRecordAndCollectsTheResults)
{
    const QStringList records = adif::crear_adif_tuple(
        QStringLiteral("NOCALL"), {contact(QStringLiteral("EA1ABC"), QStringLiteral("a&b=c+d #")),
                                   contact(QStringLiteral("LU1XYZ"), QString()), contact(QStringLiteral("CX2AB"), QString())});
    server.respond(200, "STATUS=OK&LOGID=101&COUNT=1");
    server.respond(200, "STATUS=FAIL&REASON=Unable%20to%20add%20QSO%20to%20database%3A%20duplicate&EXTENDED=");
    server.respond(200, "STATUS=OK&LOGID=103&COUNT=1");

    const QrzRun run = runQrz(network, endpoints(), records, &server);
    EXPECT_TRUE(run.boxes.isEmpty());
    EXPECT_EQ(run.lines, QStringLiteral("QSO uploaded to QRZ (LOGID 101)\n"
                                        "QRZ has send the following reason:STATUS=FAIL\n"
                                        "REASON=Unable to add QSO to database: duplicate\nEXTENDED=\n"
                                        "QSO uploaded to QRZ (LOGID 103)\n"));
    ASSERT_EQ(server.requests.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const LocalHttpServer::Request& request = server.requests[i];
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.path(), "/api");
        EXPECT_EQ(request.headers.value("content-type"), "application/x-www-form-urlencoded");
        QList<QByteArray> order;
        const auto fields = LocalHttpServer::formFields(request.body, &order);
        EXPECT_EQ(order, (QList<QByteArray>{"KEY", "ACTION", "ADIF"}));
        EXPECT_EQ(fields.value("KEY"), QStringLiteral("KEY-1234-5678"));
        EXPECT_EQ(fields.value("ACTION"), QStringLiteral("INSERT"));
        EXPECT_EQ(fields.value("ADIF"), records[i]);
    }
}

TEST_F(UploadTest, QrzPausesForEachErrorBoxAndGoesOn)
{
    const QStringList records{QStringLiteral("<call:1>A<eor>"), QStringLiteral("<call:1>B<eor>"),
                              QStringLiteral("<call:1>C<eor>")};
    server.respond(200, "STATUS=AUTH&REASON=invalid%20api%20key");
    server.respond(404, "");
    server.respond(200, "STATUS=OK&LOGID=7");
    const QrzRun run = runQrz(network, endpoints(), records, &server);
    EXPECT_EQ(run.boxes, (QStringList{"Error QRZ: The API key configured is not correct.",
                                      "Error QRZ: The API URL could not be found."}));
    EXPECT_EQ(run.requestsSeenAtBox, (QList<int>{1, 2})) << "nothing more is sent while a box is open";
    EXPECT_EQ(run.lines, QStringLiteral("QSO uploaded to QRZ (LOGID 7)\n"));
    EXPECT_EQ(server.requests.size(), 3);

    const QrzRun unreachable = runQrz(network, {closedAddress(), closedAddress(), QSslConfiguration()},
                                      records.mid(0, 2), nullptr);
    EXPECT_EQ(unreachable.boxes, (QStringList{"Error QRZ: Unable to connect to QRZ.", "Error QRZ: Unable to connect to QRZ."}));
    EXPECT_EQ(unreachable.lines, QString());
}
