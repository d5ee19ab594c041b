// SPDX-License-Identifier: GPL-3.0-or-later
// Our lines read back by an independent APRS decoder (decode_aprs from the direwolf package):
// they must parse with the position and addressee we meant and without a complaint.
#include "aprs/AprsLines.h"
#include "aprs/AprsPosition.h"
#include "support/QtApp.h"

#include <QDateTime>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace quokka;

namespace {

// Feeds the lines the program builds to decode_aprs, a decoder that shares none of their code, and
// checks what it makes of them. decode() starts one process per line, writes the line to its input
// and cuts the output at the colour sequences into plain text and red passages. The test then
// looks for the expected fragments in the text and wants no red passage left over. Where
// decode_aprs isn't installed the test is skipped, not failed.
struct Decoded {
    QString text;           // what it printed, colours removed
    QStringList complaints; // what it printed in red, less the note every APRS-IS path gets
};

Decoded decode(const QString& program, const QByteArray& line)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, {});
    process.write(line);
    // End of input tells a program that reads to the end that nothing more comes; without it the
    // wait below could run its full ten seconds.
    process.closeWriteChannel();
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
    // return one. After a timeout, whatever was printed so far is still taken apart.
    EXPECT_TRUE(process.waitForFinished(10000));
    const QString out = QString::fromUtf8(process.readAll());

    Decoded result;
    static const QRegularExpression colour(QStringLiteral("\x1b\\[([0-9;]*)[A-Za-z]"));
    bool red = false;
    qsizetype from = 0;
    // Takes the piece from the end of the last colour sequence up to the given place, judged by
    // the colour in force before that place. So the loop must call it before it changes red and
    // from.
    auto take = [&](qsizetype to) {
        const QString piece = out.mid(from, to - from);
        result.text += piece;
        if (red && !piece.trimmed().isEmpty() && !piece.contains(QLatin1String("q-construct"))
            && !piece.contains(QLatin1String("It should never appear when going over the radio")))
            result.complaints << piece.trimmed();
    };
    for (QRegularExpressionMatchIterator it = colour.globalMatch(out); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        take(m.capturedStart());
        // Only this exact sequence turns red on; any other one, a reset included, turns it off.
        red = m.captured(1) == QLatin1String("38;2;255;0;0");
        from = m.capturedEnd();
    }
    // The text behind the last sequence, or the whole output when it holds none.
    take(out.size());
    return result;
}

} // namespace

TEST(AprsIndependentDecoder, ReadsOurLinesAsMeant)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("decode_aprs"));
    if (program.isEmpty())
        GTEST_SKIP() << "decode_aprs (Debian package direwolf) is not installed";
    test::ensureApplication();

    const QDateTime now(QDate(2024, 3, 5), QTime(12, 30, 59), QTimeZone::utc());
    const QString call = QStringLiteral("N0CALL");
    const QString qrz = QStringLiteral("https://www.qrz.com");
    struct Case {
        const char* what;
        QByteArray line;
        QStringList expected;
    };
    // The carried minute: 0.99999 degrees are 59.9994 minutes, which round to 60.00, so 33.99999
    // has to read as 34 00 and not 33 60. The unnumbered message is expected with two spaces, as
    // the decoder leaves the place of the number empty.
    const QList<Case> cases = {
        {"beacon south-west", AprsPosition::reportLine(call, 11, -34.5, -58.25, now, qrz),
         {"Position with time", "S 34 30.0000, W 058 15.0000", "https://www.qrz.com/db/N0CALL"}},
        {"beacon with a carried minute", AprsPosition::reportLine(call, 1, 33.99999, 0.001, now, qrz),
         {"Position with time", "N 34 00.0000, E 000 00.0600"}},
        {"beacon at the edges", AprsPosition::reportLine(call, 15, 90.0, -180.0, now, qrz),
         {"Position with time", "N 90 00.0000, W 180 00.0000"}},
        {"numbered message", AprsLines::messageLine(call, QStringLiteral("AB"), QStringLiteral("hola"), 1),
         {"APRS Message 00001 for \"AB\"", "hola"}},
        {"unnumbered message", AprsLines::messageLine(call, QStringLiteral("LU1ABC-9"), QStringLiteral("sin numero"), std::nullopt),
         {"APRS Message  for \"LU1ABC-9\"", "sin numero"}},
        {"acknowledgement", AprsLines::ackLine(call, QStringLiteral("W1AW-7>APRS,TCPIP*::N0CALL   :hello{12")).value_or(""),
         {"ACK message 12 for \"W1AW-7\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Decoded decoded = decode(program, c.line);
        for (const QString& expected : c.expected)
            EXPECT_TRUE(decoded.text.contains(expected)) << qPrintable(expected) << "\nin:\n" << qPrintable(decoded.text);
        EXPECT_TRUE(decoded.complaints.isEmpty()) << qPrintable(decoded.complaints.join(QLatin1Char('\n')));
    }
}
