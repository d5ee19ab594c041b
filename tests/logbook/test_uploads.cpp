// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/Adif.h"
#include "logbook/AdifByteReader.h"
#include "logbook/EqslParts.h"
#include "logbook/EqslUpload.h"
#include "logbook/QrzReply.h"
#include "logbook/QrzUpload.h"
#include "config/IniDocument.h"
#include "config/Services.h"
#include "support/LocalNetwork.h"
#include "support/QtApp.h"

#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QSet>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

using namespace quokka;
using testnet::LogbookServices;
using testnet::RecordedRequest;
using testnet::ServiceAnswer;

namespace {

// A valid contact with fixed date, time, band and frequency. Tests tell records apart by callsign
// and comment, the two values that vary.
LogRecord contact(const QString& callsign, const QString& comment)
{
    LogRecord record;
    record.callsign = callsign;
    record.date = QStringLiteral("05/03/2024");
    record.time = QStringLiteral("14:07");
    record.band = QStringLiteral("2m");
    record.frequencyMhz = QStringLiteral("144.000");
    record.comment = comment;
    return record;
}

// An address where nothing listens: a port that was free a moment ago.
QString closedAddress()
{
    // Port 0 lets the system choose a free port. The number has to be read before close(), because
    // a server that is not listening reports port 0.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

// Gives "Suite.Test". It needs a running test, since current_test_info() is null outside one; the
// fixture's members are initialised while their test is already current.
std::string currentTestName()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string(info->test_suite_name()) + '.' + info->name();
}

// Each test has the network's eQSL and QRZ logbook services to itself, reached the way the
// client reaches them: through the [SERVICES] section and the network's own CA.
class UploadTest : public ::testing::Test {
protected:
    // Parses the section again on each call and returns a value, so a test can redirect one
    // address in its copy without touching the others.
    UploadEndpoints endpoints() const
    {
        return UploadEndpoints::fromServices(
            Services::fromDocument(IniDocument::parse(QString::fromUtf8(net.servicesSection())), QString()));
    }

    // Declaration order matters: server is a reference into net, so net must be built first. The
    // name is a temporary that lives just until this initialisation ends.
    test::LocalNetwork net{currentTestName().c_str()};
    LogbookServices& server = net.logbook();
    // Declared last and therefore destroyed first, so the access manager is gone before the
    // network it talks to.
    QNetworkAccessManager network;
};

// A QRZ pass run to its end; every error box is "answered" at once.
struct QrzRun {
    QStringList boxes;
    // Unset until finished arrives. A set but empty string is a different result: the pass ended
    // and no record produced a line.
    std::optional<QString> lines;
    // One entry per box, holding the number of requests the server had seen when the box was
    // closed, or -1 when the run has no server.
    QList<int> requestsSeenAtBox;
};

// Plays the window's part: it listens for boxes, lets each stay open for a moment, then calls
// resume() so the pass can go on. It returns once finished has been emitted, or after 15 seconds
// with a failed expectation.
QrzRun runQrz(QNetworkAccessManager& network, const UploadEndpoints& endpoints, const QStringList& records,
              const LogbookServices* server)
{
    // Declared before the upload because the handlers write into it by reference; the upload is
    // destroyed first.
    QrzRun run;
    QrzUpload upload(network, endpoints);
    QObject::connect(&upload, &QrzUpload::errorBoxRequested, [&](const QString& title, const QString& text) {
        run.boxes << title + ": " + text;
        // The box stays "open" for a while; the pass must not send anything meanwhile.
        QTimer::singleShot(50, &upload, [&] {
            // Counted at the end of the 50 ms, right before resume(). A request sent while the box
            // was open would have raised the number: after the first record it must still be 1.
            run.requestsSeenAtBox << (server ? int(server->requestCount()) : -1);
            upload.resume();
        });
    });
    // The handlers are connected before start(), so a signal sent during start() is not missed.
    QObject::connect(&upload, &QrzUpload::finished, [&](const QString& lines) { run.lines = lines; });
    upload.start(records, QStringLiteral("KEY-1234-5678"));
    // EXPECT rather than ASSERT, because googletest's ASSERT macros return without a value and
    // this function has to return the run.
    EXPECT_TRUE(test::waitFor([&] { return run.lines.has_value(); }, 15000));
    return run;
}

} // namespace

// Interpreting a reply has three outcomes: text for the result lines, an error box, or neither.
// The third is what a 500 gives, even with a body that reads like a success.
TEST(QrzReply, EachKindOfReply)
{
    using T = QrzReply::Transport;
    struct Case {
        T transport;
        int status;
        QByteArray body;
        // Unset when the reply adds nothing to the result lines. An empty box below means that no
        // box is shown.
        std::optional<QString> replyText;
        QString box;
    };
    const QString unexpected = QStringLiteral("something unexpected has happened.");
    // The text is percent-decoded: wrong%20date%3A%201%2F2 becomes "wrong date: 1/2". A line break
    // at the start gives no text whether it came raw or as %0A, while one further on is kept. An
    // empty body with status 200 is not a quiet success but the unexpected-error box, and a
    // refused key becomes a box instead of a result line.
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

// Success needs both OK and a LOGID with a value: "STATUS=OK&LOGID=" counts as failed. A FAIL
// reply that carries further fields is shown split at each &, one field to a line. The two longer
// forms end in a line break, the plain failure sentence does not.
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
                          // The shapes the logbook API answers with today: RESULT, not STATUS.
                          Case{"RESULT=OK&LOGID=130877825&COUNT=1", "QSO uploaded to QRZ (LOGID 130877825)\n"},
                          Case{"RESULT=FAIL&REASON=wrong station_callsign&EXTENDED=",
                               "QRZ has send the following reason:RESULT=FAIL\nREASON=wrong station_callsign\nEXTENDED=\n"},
                          Case{"RESULT=AUTH&REASON=user does not have a valid QRZ subscription",
                               "QRZ has send the following reason:RESULT=AUTH\n"
                               "REASON=user does not have a valid QRZ subscription\n"},
                          Case{"RESULT=FAILED", "QSO upload to QRZ failed!."},
                          Case{"STATUS=OK&LOGID=", "QSO upload to QRZ failed!."},
                          Case{"whatever", "QSO upload to QRZ failed!."}}) {
        EXPECT_EQ(QrzReply::resultLines(QString::fromLatin1(c.reply)), QString::fromLatin1(c.lines)) << c.reply;
    }
}

// Follows one part from the records to the query string and back. Values are compared after
// decoding, so a character that was not escaped would show up as a changed or split field.
TEST_F(UploadTest, EqslRequestCarriesEveryValueIntact)
{
    // The first comment holds characters with a meaning in a URL (& # + % =), the second is empty,
    // and the third has letters of two UTF-8 bytes and an emoji of four.
    const std::vector<LogRecord> records{contact(QStringLiteral("EA1ABC"), QStringLiteral("73 & #1 + 100% ok=yes")),
                                         contact(QStringLiteral("LU1XYZ"), QString()),
                                         contact(QStringLiteral("PY2ABC"), QStringLiteral("Olá São Paulo ñ 📻"))};
    const QString adifText = adif::eqslUploadText(QStringLiteral("NOCALL"), records, QStringLiteral("Córdoba"));
    const QString password = QStringLiteral("p&ss#w+rd=1 ñ");
    // Style and script contents must not reach the shown text, nor the line break between heading
    // and paragraph: "Result:" and "2 out of 2 records added" come out joined.
    server.queueEqsl(ServiceAnswer::reply(200, "<html><head><style>p{}</style></head><body><h1>Result:</h1>\n<p>2 out "
                                               "of 2 records added</p>\n<script>var x = 1;</script></body></html>"));

    EqslUpload upload(network, endpoints());
    std::optional<QString> shown;
    bool finished = false;
    QObject::connect(&upload, &EqslUpload::replied, [&](const QString& text) { shown = text; });
    QObject::connect(&upload, &EqslUpload::finished, [&] { finished = true; });
    upload.start({EqslPart{adifText, 3}}, QStringLiteral("ea1abc"), password);
    ASSERT_TRUE(test::waitFor([&] { return finished; }));

    const std::vector<RecordedRequest> requests = server.requests();
    // Stops here on a wrong count, as front() on an empty vector is undefined.
    ASSERT_EQ(requests.size(), 1);
    const RecordedRequest& request = requests.front();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path, "/qslcard/importADIF.cfm");
    const RecordedRequest::Fields fields = request.queryFields();
    // Names are compared as a list, so a stray & in a value, which would add a name, fails here as
    // well as a changed order.
    EXPECT_EQ(RecordedRequest::names(fields), (QList<QString>{"ADIFData", "EQSL_USER", "EQSL_PSWD"}));
    const QString adifData = RecordedRequest::field(fields, QStringLiteral("ADIFData"));
    EXPECT_EQ(adifData, adifText);
    // Lengths are in bytes: the comment is 21 plain characters and so 21 bytes, while Córdoba has
    // 7 characters but length 8 because ó takes two.
    EXPECT_TRUE(adifData.contains(QStringLiteral("<qslmsg:21>73 & #1 + 100% ok=yes<APP_EQSL_QTH_NICKNAME:8>Córdoba <eor>\n")));
    // Read as the service reads it: lengths in bytes of the UTF-8 text.
    const auto read = test::AdifByteReader::read(adifData.toUtf8());
    // The loop below dereferences the result and indexes three records, so both must be confirmed
    // first.
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(read->at(i).value("call"), records[i].callsign);
        EXPECT_EQ(read->at(i).value("qslmsg"), records[i].comment);
        EXPECT_EQ(read->at(i).value("app_eqsl_qth_nickname"), QStringLiteral("Córdoba"));
    }
    EXPECT_EQ(RecordedRequest::field(fields, QStringLiteral("EQSL_USER")), QStringLiteral("ea1abc"));
    EXPECT_EQ(RecordedRequest::field(fields, QStringLiteral("EQSL_PSWD")), password);
    EXPECT_EQ(shown, QStringLiteral("Result:2 out of 2 records added"));
}

// Checks the text taken from a reply page, including pages nested far deeper than a real one. Too
// much depth gives an empty text instead of exhausting the stack.
TEST(EqslReply, TextOfAnyReplyWithoutCrashing)
{
    struct Case {
        QByteArray html;
        QString text;
    };
    // 19000 nested spans still give their text, 100000 nested divs give none, so the cut lies
    // somewhere between the two. The first row shows that paragraphs are joined with nothing in
    // between, giving "addedWarning".
    const Case cases[] = {
        {"<p>Result: 1 out of 1 records added</p>\n<p>Warning: Bad date</p>",
         QStringLiteral("Result: 1 out of 1 records addedWarning: Bad date")},
        // Deep nesting used to recurse once per level here, and in the HTML library while freeing.
        {QByteArray("<span>").repeated(500000) + "Result", QString()},
        {QByteArray("<div>").repeated(100000) + "Result", QString()},
        {QByteArray("<span>").repeated(19000) + "Result", QStringLiteral("Result")},
    };
    // A failure prints the first 16 bytes and the size, as the largest page is 6 x 500000 + 6 =
    // 3000006 bytes.
    for (const Case& c : cases)
        EXPECT_EQ(EqslUpload::replyText(c.html), c.text) << c.html.left(16).constData() << c.html.size();
}

// An eQSL pass run to its end.
struct EqslRun {
    std::optional<QString> replied;
    std::optional<EqslFailure> failure;
};

// Runs one pass and waits for finished, the signal that closes failed and completed passes alike.
// Whatever the pass had to say must have been emitted by then, because the result is returned
// right after.
EqslRun runEqsl(QNetworkAccessManager& network, const UploadEndpoints& endpoints, const QList<EqslPart>& parts)
{
    // Like the flag below, it outlives the upload whose handlers refer to it.
    EqslRun run;
    bool finished = false;
    EqslUpload upload(network, endpoints);
    QObject::connect(&upload, &EqslUpload::replied, [&](const QString& text) { run.replied = text; });
    QObject::connect(&upload, &EqslUpload::failed, [&](const EqslFailure& failure) { run.failure = failure; });
    QObject::connect(&upload, &EqslUpload::finished, [&] { finished = true; });
    upload.start(parts, QStringLiteral("user"), QStringLiteral("pass"));
    EXPECT_TRUE(test::waitFor([&] { return finished; }, 15000));
    return run;
}

// Unlike a QRZ pass, which goes on after an error, an eQSL pass ends at its first failure. It then
// reports how many records had gone up before.
TEST_F(UploadTest, EqslFailuresAreReportedAndEndThePass)
{
    // The record counts 1, 2 and 4 add up differently for each set of parts, so a wrong
    // recordsSent shows which parts were counted. The total is 7.
    const QList<EqslPart> parts{{QStringLiteral("<call:1>A<eor>\n"), 1}, {QStringLiteral("<call:1>B<eor>\n"), 2},
                                {QStringLiteral("<call:1>C<eor>\n"), 4}};
    using Kind = EqslFailure::Kind;
    struct Case {
        const char* what;
        std::vector<ServiceAnswer> answers;
        bool closed; // nothing listens at the address
        Kind kind;
        int status;
        // Records in the parts accepted before the failure; those of the failing part are not
        // included.
        qsizetype sent;
        // Parts that got to the server, the failing one included. With a 503 on the second part,
        // sent is 1 and this is 2.
        int partsReached;
    };
    const Case cases[] = {
        {"status 500 at once", {ServiceAnswer::reply(500, "<p>oops</p>")}, false, Kind::HttpStatus, 500, 0, 1},
        {"status 503 after one part", {LogbookServices::eqslPage("1 out of 1 records added"), ServiceAnswer::reply(503, "")},
         false, Kind::HttpStatus, 503, 1, 2},
        {"connection dropped at the second part", {LogbookServices::eqslPage("ok"), ServiceAnswer::dropped()}, false,
         Kind::Unreachable, 0, 1, 2},
        {"nobody listening", {}, true, Kind::Unreachable, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The server is shared by the rows, and requests left from the previous one would be
        // counted as parts of this one.
        server.clearRequests();
        for (const ServiceAnswer& answer : c.answers)
            server.queueEqsl(answer);
        // A fresh copy, so the closed address of one row does not carry over to another.
        UploadEndpoints target = endpoints();
        if (c.closed)
            target.eqsl = closedAddress();
        const EqslRun run = runEqsl(network, target, parts);
        EXPECT_FALSE(run.replied.has_value());
        // Has to hold before the fields of the failure can be read through the optional.
        ASSERT_TRUE(run.failure.has_value());
        EXPECT_EQ(run.failure->kind, c.kind);
        EXPECT_EQ(run.failure->httpStatus, c.status);
        EXPECT_EQ(run.failure->recordsSent, c.sent);
        EXPECT_EQ(run.failure->recordsTotal, 7);
        QSet<QString> reached; // a dropped request may come once more, as Qt retries it
        for (const RecordedRequest& request : server.requests())
            reached.insert(RecordedRequest::field(request.queryFields(), QStringLiteral("ADIFData")));
        EXPECT_EQ(reached.size(), c.partsReached) << "nothing is sent after a failure";
    }
}

// Sends a log too long for one request through the default limits, then rebuilds it from what the
// server received.
TEST_F(UploadTest, EqslALongLogGoesUpInPartsTheServiceAccepts)
{
    // The comments contain ú and a long dash, which grow when escaped: the dash is three UTF-8
    // bytes and so nine characters in the URL. Limits measured on the unescaped text would come
    // out too low.
    std::vector<LogRecord> records;
    for (int i = 0; i < 400; ++i)
        records.push_back(contact(QStringLiteral("EA%1ABC").arg(i), QStringLiteral("QSO número %1 — 73 & gracias").arg(i)));
    const QList<EqslPart> parts = eqslUploadParts(QStringLiteral("NOCALL"), records, QStringLiteral("Casa"));
    // With a single part the rest would pass without showing anything about splitting.
    ASSERT_GT(parts.size(), 1);

    const EqslRun run = runEqsl(network, endpoints(), parts);
    EXPECT_FALSE(run.failure.has_value()) << (run.failure ? run.failure->httpStatus : 0);
    const std::vector<RecordedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), std::size_t(parts.size()));
    QString arrived;
    for (const RecordedRequest& request : requests) {
        // The limit applies to the whole request target, so path, user, password and escaping
        // count along with the records.
        EXPECT_LE(request.target.size(), server.eqslTargetLimit());
        // Joined in order of arrival, so a lost, repeated or swapped part makes the result differ
        // from the undivided text.
        arrived += RecordedRequest::field(request.queryFields(), QStringLiteral("ADIFData"));
    }
    EXPECT_EQ(arrived, adif::eqslUploadText(QStringLiteral("NOCALL"), records, QStringLiteral("Casa")))
        << "every record once, in order";
    ASSERT_TRUE(run.replied.has_value());
    // No answers were queued, so the server replies with its standard page, and the reply text
    // collects that page's line from every part.
    EXPECT_EQ(run.replied->count(QStringLiteral("Result:1 out of 1 records added")), parts.size()) << "one line per part";
}

// A part closes when the next record would exceed either the record count or the encoded size. A
// record too large by itself is still sent, alone in its part.
TEST(EqslParts, EveryRecordOnceWithinTheLimits)
{
    std::vector<LogRecord> records;
    for (int i = 0; i < 7; ++i)
        records.push_back(contact(QStringLiteral("EA%1ABC").arg(i), QStringLiteral("hi")));
    // Each < is escaped as %3C, so the comment alone takes 9000 bytes, above the limit of 6000
    // used below.
    records[4].comment = QString(3000, QLatin1Char('<')); // alone larger than a part may be
    const QString whole = adif::eqslUploadText(QStringLiteral("NOCALL"), records, QStringLiteral("QTH"));

    struct Case {
        EqslPartLimits limits;
        QList<qsizetype> records;
    };
    // With 50 and 6000, records 0 to 3 fit together, the large record 4 stands alone, and 5 and 6
    // follow: 4, 1, 2. A limit of three records splits the first group into 3 and 1. With a size
    // limit of 1 no record fits, and each still gets its own part.
    const Case cases[] = {
        {{50, 6000}, {4, 1, 2}},
        {{3, 6000}, {3, 1, 1, 2}},
        {{1, 100000}, {1, 1, 1, 1, 1, 1, 1}},
        {{50, 1}, {1, 1, 1, 1, 1, 1, 1}},
        {{50, 100000}, {7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.limits.records) + " / " + std::to_string(c.limits.encodedBytes));
        const QList<EqslPart> parts = eqslUploadParts(QStringLiteral("NOCALL"), records, QStringLiteral("QTH"), c.limits);
        QList<qsizetype> counts;
        QString joined;
        for (const EqslPart& part : parts) {
            counts << part.records;
            joined += part.adifText;
            // The declared count must match the end marks in the text, as recordsSent and
            // recordsTotal are reported in records, not parts.
            EXPECT_EQ(part.adifText.count(QStringLiteral("<eor>\n")), part.records);
            // A part with one record may exceed the size limit, since a record is never cut;
            // larger parts must keep to it.
            if (part.records > 1) {
                EXPECT_LE(QUrl::toPercentEncoding(part.adifText).size(), c.limits.encodedBytes);
            }
        }
        EXPECT_EQ(counts, c.records);
        EXPECT_EQ(joined, whole);
    }
    // An empty log gives no parts at all, not one empty part.
    EXPECT_TRUE(eqslUploadParts(QStringLiteral("NOCALL"), {}, QString()).isEmpty());
}

// A FAIL reply is a result like any other: it adds its reason to the lines, opens no box and does
// not stop the third record.
TEST_F(UploadTest, QrzSendsOneFormPerRecordAndCollectsTheResults)
{
    const QStringList records = adif::qrzRecordTexts(
        QStringLiteral("NOCALL"), {contact(QStringLiteral("EA1ABC"), QStringLiteral("a&b=c+d #")),
                                   contact(QStringLiteral("LU1XYZ"), QString()), contact(QStringLiteral("CX2AB"), QString())});
    // Queued answers are used in order, so the three replies match the three records and the
    // result lines keep the order of the log.
    server.queueQrz(ServiceAnswer::reply(200, "STATUS=OK&LOGID=101&COUNT=1"));
    server.queueQrz(ServiceAnswer::reply(200, "STATUS=FAIL&REASON=Unable%20to%20add%20QSO%20to%20database%3A%20duplicate&EXTENDED="));
    server.queueQrz(ServiceAnswer::reply(200, "STATUS=OK&LOGID=103&COUNT=1"));

    const QrzRun run = runQrz(network, endpoints(), records, &server);
    EXPECT_TRUE(run.boxes.isEmpty());
    EXPECT_EQ(run.lines, QStringLiteral("QSO uploaded to QRZ (LOGID 101)\n"
                                        "QRZ has send the following reason:STATUS=FAIL\n"
                                        "REASON=Unable to add QSO to database: duplicate\nEXTENDED=\n"
                                        "QSO uploaded to QRZ (LOGID 103)\n"));
    const std::vector<RecordedRequest> requests = server.requests();
    // Needed before the loop indexes three requests.
    ASSERT_EQ(requests.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const RecordedRequest& request = requests[i];
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.path, "/api");
        EXPECT_EQ(request.headers.value("content-type"), "application/x-www-form-urlencoded");
        const RecordedRequest::Fields fields = request.bodyFields();
        EXPECT_EQ(RecordedRequest::names(fields), (QList<QString>{"KEY", "ACTION", "ADIF"}));
        EXPECT_EQ(RecordedRequest::field(fields, QStringLiteral("KEY")), QStringLiteral("KEY-1234-5678"));
        EXPECT_EQ(RecordedRequest::field(fields, QStringLiteral("ACTION")), QStringLiteral("INSERT"));
        // The first record's comment is a&b=c+d #. In a form a bare + reads as a space and a bare
        // & starts a new field, so equality shows that the text was escaped.
        EXPECT_EQ(RecordedRequest::field(fields, QStringLiteral("ADIF")), records[i]);
    }
}

// Uses the RESULT form of the replies. A refused record becomes lines in the result, while a
// refused key becomes a box and leaves no line: three records, two results and one box.
TEST_F(UploadTest, QrzRejectionsAsTheServiceSendsThemShowTheirReason)
{
    const QStringList records{QStringLiteral("<call:1>A<eor>"), QStringLiteral("<call:1>B<eor>"),
                              QStringLiteral("<call:1>C<eor>")};
    server.queueQrz(LogbookServices::qrzFail(QStringLiteral("Unable to add QSO to database: duplicate")));
    server.queueQrz(LogbookServices::qrzOk(QStringLiteral("42")));
    server.queueQrz(LogbookServices::qrzInvalidKey());
    const QrzRun run = runQrz(network, endpoints(), records, &server);
    EXPECT_EQ(run.boxes, QStringList{"Error QRZ: The API key configured is not correct."});
    EXPECT_EQ(run.lines, QStringLiteral("QRZ has send the following reason:RESULT=FAIL\n"
                                        "REASON=Unable to add QSO to database: duplicate\nEXTENDED=\n"
                                        "QSO uploaded to QRZ (LOGID 42)\n"));
}

// Two different errors in a row, then a success, to show that resume() moves on to the next record
// and that boxes come one at a time.
TEST_F(UploadTest, QrzPausesForEachErrorBoxAndGoesOn)
{
    const QStringList records{QStringLiteral("<call:1>A<eor>"), QStringLiteral("<call:1>B<eor>"),
                              QStringLiteral("<call:1>C<eor>")};
    server.queueQrz(LogbookServices::qrzInvalidKey());
    server.queueQrz(ServiceAnswer::reply(404, ""));
    server.queueQrz(ServiceAnswer::reply(200, "STATUS=OK&LOGID=7"));
    const QrzRun run = runQrz(network, endpoints(), records, &server);
    EXPECT_EQ(run.boxes, (QStringList{"Error QRZ: The API key configured is not correct.",
                                      "Error QRZ: The API URL could not be found."}));
    // The first box belongs to the first request and the second to the second, so the counts are 1
    // and 2; a request sent during a pause would give a higher number.
    EXPECT_EQ(run.requestsSeenAtBox, (QList<int>{1, 2})) << "nothing more is sent while a box is open";
    EXPECT_EQ(run.lines, QStringLiteral("QSO uploaded to QRZ (LOGID 7)\n"));
    EXPECT_EQ(server.requestCount(), 3);

    // There is no server to count requests here, so nullptr is passed. Both records are tried, and
    // each one brings its own box.
    const QrzRun unreachable = runQrz(network, {closedAddress(), closedAddress(), QSslConfiguration()},
                                      records.mid(0, 2), nullptr);
    EXPECT_EQ(unreachable.boxes, (QStringList{"Error QRZ: Unable to connect to QRZ.", "Error QRZ: Unable to connect to QRZ."}));
    // An unset optional would not equal QString(), so this also confirms that finished was
    // emitted, with no lines.
    EXPECT_EQ(unreachable.lines, QString());
}

// A connection lost during one record costs that record alone: a box for the first, a normal
// result line for the second.
TEST_F(UploadTest, QrzDroppedConnectionIsReportedAndThePassGoesOn)
{
    const QStringList records{QStringLiteral("<call:1>A<eor>"), QStringLiteral("<call:1>B<eor>")};
    server.queueQrz(ServiceAnswer::dropped());
    server.queueQrz(LogbookServices::qrzOk(QStringLiteral("55")));
    const QrzRun run = runQrz(network, endpoints(), records, &server);
    EXPECT_EQ(run.boxes, (QStringList{"Error QRZ: Unable to connect to QRZ."}));
    EXPECT_EQ(run.lines, QStringLiteral("QSO uploaded to QRZ (LOGID 55)\n"));
}

TEST_F(UploadTest, AnAnswerCutShortOrNeverEndingIsReportedAsNoAnswer)
{
    // Answers that start well and never arrive whole: the connection torn down half-way, or a
    // service that sends a byte now and then, so that no transfer time-out fires (the whole
    // answer has the same limit: the eQSL minute, the QRZ half minute). Neither is taken for the
    // service's word, and the window never waits on them.
    using Delivery = testnet::HttpResponse::Delivery;
    for (const Delivery delivery : {Delivery::CutShort, Delivery::Trickle}) {
        SCOPED_TRACE(delivery == Delivery::CutShort ? "cut short" : "never ends");
        // The body is a complete success reply, so a pass that judged the bytes before the end of
        // the answer would report LOGID 1 as uploaded.
        const testnet::HttpResponse qrzAnswer{200, "RESULT=OK&LOGID=1&COUNT=1", "text/plain", {}, delivery};
        const testnet::HttpResponse eqslAnswer{200, LogbookServices::eqslPage("Result: 1 out of 1 records added").response.body,
                                               "text/html", {}, delivery};
        server.queueEqsl(ServiceAnswer{eqslAnswer, false});
        server.queueQrz(ServiceAnswer{qrzAnswer, false});

        // Both passes run side by side on one access manager, so a round lasts about as long as
        // the slower limit instead of the sum of the two.
        EqslUpload eqsl(network, endpoints());
        std::optional<EqslFailure> eqslFailure;
        bool eqslFinished = false;
        QObject::connect(&eqsl, &EqslUpload::failed, [&](const EqslFailure& failure) { eqslFailure = failure; });
        QObject::connect(&eqsl, &EqslUpload::finished, [&] { eqslFinished = true; });
        eqsl.start({{QStringLiteral("<call:1>A<eor>\n"), 1}}, QStringLiteral("user"), QStringLiteral("pass"));

        QrzUpload qrz(network, endpoints());
        QStringList qrzBoxes;
        std::optional<QString> qrzLines;
        QObject::connect(&qrz, &QrzUpload::errorBoxRequested, [&](const QString& title, const QString& text) {
            qrzBoxes << title + ": " + text;
            // Called from inside the signal handler, with no pause as in runQrz, so the pass must
            // accept resume() before its own emit has returned.
            qrz.resume();
        });
        QObject::connect(&qrz, &QrzUpload::finished, [&](const QString& lines) { qrzLines = lines; });
        qrz.start({QStringLiteral("<call:1>A<eor>")}, QStringLiteral("KEY-1234-5678"));

        // 45 seconds leaves a margin over the QRZ half minute, and the 75 below does the same for
        // the eQSL minute, which has been running since before this wait.
        ASSERT_TRUE(test::waitFor([&] { return qrzLines.has_value(); }, 45000));
        EXPECT_EQ(qrzBoxes.size(), 1);
        EXPECT_EQ(*qrzLines, QString()) << "no QSO reported uploaded";
        ASSERT_TRUE(test::waitFor([&] { return eqslFinished; }, 75000));
        ASSERT_TRUE(eqslFailure.has_value());
        // The status line said 200, but without the whole answer the failure must not be reported
        // as an HTTP status, and the record is not counted as sent.
        EXPECT_NE(eqslFailure->kind, EqslFailure::Kind::HttpStatus);
        EXPECT_EQ(eqslFailure->recordsSent, 0);
    }
}
