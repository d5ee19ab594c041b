// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/Adif.h"
#include "logbook/AdifByteReader.h"

#include <gtest/gtest.h>

using namespace quokka;

namespace {

// Checks the ADIF text built from log records for a plain file, for eQSL and for QRZ. Records made
// here, with fixed values except for callsign, comment, date and time, go through the adif
// functions, and the result is compared either as exact text or by reading it back with
// AdifByteReader. The recurring concern is that a tag's length counts UTF-8 bytes, so a comment
// may hold accents, emoji or even "<eor>" without shifting what follows. No database or network is
// involved.
LogRecord contact(const QString& callsign, const QString& comment, const QString& date = QStringLiteral("05/03/2024"),
                  const QString& time = QStringLiteral("14:07"))
{
    LogRecord record;
    record.id = 1;
    record.callsign = callsign;
    record.name = QStringLiteral("not exported");
    record.date = date;
    record.time = time;
    record.band = QStringLiteral("2m");
    record.comment = comment;
    record.frequencyMhz = QStringLiteral("144.000");
    return record;
}

// What contact("OTHER", "hi") must become for station NOCALL. The stored date is day first, so
// 05/03/2024 is written 20240305. Mode, reports and power are not set by contact(), so the writer
// supplies them. There is no line feed at the end, since only the file text adds one.
const QString kExample = QStringLiteral(
    "<station_callsign:6>NOCALL<call:5>OTHER<qso_date:8>20240305<time_on:4>1407<band:2>2m<freq:7>144.000"
    "<mode:12>DIGITALVOICE<rst_rcvd:2>59<rst_sent:2>59<tx_pwr:1>5<comment:2>hi<eor>");

} // namespace

TEST(Adif, FileTextMatchesTheReferenceRecordByteForByte)
{
    const std::vector<LogRecord> one{contact(QStringLiteral("OTHER"), QStringLiteral("hi"))};
    // Compared as UTF-8 because those are the bytes that reach a file.
    EXPECT_EQ(adif::adifFileText(QStringLiteral("NOCALL"), one, adif::Kind::File).toUtf8(), (kExample + "\n").toUtf8());
    EXPECT_EQ(adif::qrzRecordTexts(QStringLiteral("NOCALL"), one), QStringList{kExample});
    // No contacts give an empty text, with neither a header nor a lone line feed.
    EXPECT_EQ(adif::adifFileText(QStringLiteral("NOCALL"), {}, adif::Kind::File), QString());
}

TEST(Adif, EveryFieldIsWrittenEvenWhenEmpty)
{
    // Three ways a value can be awkward: blanks around a callsign, a null comment, and a comment
    // of blanks only.
    const std::vector<LogRecord> three{contact(QStringLiteral(" EA1ABC "), QString()),
                                       contact(QStringLiteral("LU1XYZ"), QStringLiteral("  ")),
                                       contact(QStringLiteral("CX2AB"), QStringLiteral("x"))};
    const QString file = adif::adifFileText(QStringLiteral("NOCALL"), three, adif::Kind::File);
    const QStringList lines = file.split(QLatin1Char('\n'));
    // Splitting after the last line feed yields a fourth, empty piece.
    ASSERT_EQ(lines.size(), 4) << "three lines, each ended by a line feed";
    EXPECT_TRUE(lines[3].isEmpty());
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(lines[i].startsWith(QStringLiteral("<station_callsign:6>NOCALL"))) << "no header";
        EXPECT_TRUE(lines[i].endsWith(QStringLiteral("<eor>")));
    }
    EXPECT_TRUE(lines[0].contains(QStringLiteral("<call:6>EA1ABC<")));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("<comment:0><eor>")));
    // The two blanks are trimmed away before the length is taken, so it is 0 and not 2.
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("<comment:0><eor>")));
    EXPECT_FALSE(file.contains(QStringLiteral("not exported")));

    // For eQSL the comment travels as qslmsg, and must not appear under its usual name as well.
    const QString eqsl = adif::adifFileText(QStringLiteral("NOCALL"), three, adif::Kind::Eqsl);
    EXPECT_TRUE(eqsl.split(QLatin1Char('\n'))[0].endsWith(QStringLiteral("<qslmsg:0><eor>")));
    EXPECT_FALSE(eqsl.contains(QStringLiteral("<comment:")));
    EXPECT_TRUE(adif::qrzRecordTexts(QStringLiteral("NOCALL"), three)[0].endsWith(QStringLiteral("<comment:0><eor>")));
}

TEST(Adif, LengthsCountTheBytesOfTheUtf8Text)
{
    struct Case {
        QString value;
        QString field;
    };
    // "Müller" has 6 letters, but ü takes two bytes, hence 7. In the second value the emoji takes
    // four bytes: 3 + 4 + 1 = 8. The "<eor>" in the third is not escaped, as the length alone
    // tells a reader to pass over it.
    for (const Case& c : {Case{QStringLiteral("Müller"), QStringLiteral("<comment:7>Müller")},
                          Case{QStringLiteral("73 📻!"), QStringLiteral("<comment:8>73 📻!")},
                          Case{QStringLiteral("a<eor>b"), QStringLiteral("<comment:7>a<eor>b")},
                          Case{QStringLiteral("São João ñ €"), QStringLiteral("<comment:17>São João ñ €")},
                          Case{QString(), QStringLiteral("<comment:0>")}}) {
        EXPECT_EQ(adif::field("comment", c.value), c.field);
    }
    // Whatever the text, the length is what the UTF-8 encoder writes, lone surrogates included.
    const QChar loneHigh(char16_t(0xD83D));
    const QChar loneLow(char16_t(0xDCFB));
    // The last value has both halves of a pair in the wrong order, so they do not form one
    // character. The expected length comes from toUtf8() itself, so the test does not depend on
    // what the encoder writes for a lone half.
    for (const QString& value : {QStringLiteral("ÿĀ߿ࠀ￿"), QString(loneHigh), QString(loneLow) + QLatin1Char('x'),
                                 QStringLiteral("x") + loneHigh, QString(loneLow) + loneHigh}) {
        const QString field = adif::field("x", value);
        EXPECT_EQ(field, QStringLiteral("<x:%1>").arg(value.toUtf8().size()) + value) << field.toStdString();
    }
}

TEST(Adif, AByteCountingReaderGetsEveryNonAsciiValueWhole)
{
    // The last comment is 2 + 5 + 2 = 9 bytes but 7 characters. With a length of 7 the reader
    // would return "ñ<eor>" and lose the final ñ.
    std::vector<LogRecord> contacts{contact(QStringLiteral("EA1ÑÜ"), QStringLiteral("Grüße aus São Paulo 📻")),
                                    contact(QStringLiteral("LU1XYZ"), QStringLiteral("plain")),
                                    contact(QStringLiteral("CX2AB"), QStringLiteral("ñ<eor>ñ"))};
    contacts[1].band = QStringLiteral("70cm");
    const QString nickname = QStringLiteral("Casa Córdoba");
    struct Text {
        const char* what;
        QString text;
        const char* commentName;
    };
    // The QRZ records are joined with nothing between them. The reader looks for the next '<'
    // after each value, so it does not need the line feeds of the other two texts.
    const Text texts[] = {
        {"file", adif::adifFileText(QStringLiteral("EA1ÇÁ"), contacts, adif::Kind::File), "comment"},
        {"eqsl", adif::eqslUploadText(QStringLiteral("EA1ÇÁ"), contacts, nickname), "qslmsg"},
        {"qrz", adif::qrzRecordTexts(QStringLiteral("EA1ÇÁ"), contacts).join(QString()), "comment"},
    };
    for (const Text& t : texts) {
        SCOPED_TRACE(t.what);
        const std::optional<QList<test::AdifByteReader::Record>> read = test::AdifByteReader::read(t.text.toUtf8());
        ASSERT_TRUE(read.has_value());
        // An "<eor>" inside a comment taken for a real end would make this more than three.
        ASSERT_EQ(read->size(), 3);
        for (int i = 0; i < 3; ++i) {
            const test::AdifByteReader::Record& record = read->at(i);
            EXPECT_EQ(record.value("station_callsign"), QStringLiteral("EA1ÇÁ"));
            EXPECT_EQ(record.value("call"), contacts[i].callsign);
            EXPECT_EQ(record.value("band"), contacts[i].band);
            EXPECT_EQ(record.value(t.commentName), contacts[i].comment);
            EXPECT_EQ(record.value("mode"), QStringLiteral("DIGITALVOICE"));
            if (qstrcmp(t.what, "eqsl") == 0) {
                // The tag is written in upper case; the reader lowers field names, hence this
                // spelling.
                EXPECT_EQ(record.value("app_eqsl_qth_nickname"), nickname);
            }
        }
    }
}

TEST(Adif, DateAndTimeBecomeTheirAdifForms)
{
    struct Case {
        const char* stored;
        const char* adif;
    };
    // Day comes first and short parts are padded: "1/2/2024" is 1 February, so 20240201. Blanks
    // around the value are dropped.
    for (const Case& c : {Case{"05/03/2024", "20240305"}, Case{" 31/12/1999 ", "19991231"},
                          Case{"1/2/2024", "20240201"}, Case{"05/3/2024", "20240305"}}) {
        EXPECT_EQ(adif::qsoDate(QString::fromLatin1(c.stored)), QString::fromLatin1(c.adif)) << c.stored;
    }
    // Hour and minute are padded separately: "9:5" becomes "0905", not "95".
    for (const Case& c : {Case{"14:07", "1407"}, Case{" 00:00 ", "0000"}, Case{"9:5", "0905"}, Case{"23:59", "2359"}}) {
        EXPECT_EQ(adif::timeOn(QString::fromLatin1(c.stored)), QString::fromLatin1(c.adif)) << c.stored;
    }
}

TEST(Adif, EqslTextCarriesTheNicknameBeforeEveryEnd)
{
    // The first comment holds "<eor>" to show that the nickname goes before the record's real end,
    // not before that text inside a value.
    const std::vector<LogRecord> two{contact(QStringLiteral("EA1ABC"), QStringLiteral("a<eor>b")),
                                     contact(QStringLiteral("LU1XYZ"), QString())};
    // An empty nickname still gets its field, with length 0. The blank before <eor> lies outside
    // the value and is not counted.
    const QString empty = adif::eqslUploadText(QStringLiteral("NOCALL"), two, QString());
    const QStringList lines = empty.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("<qslmsg:7>a<eor>b<APP_EQSL_QTH_NICKNAME:0> <eor>")))
        << "the comment keeps its text and length";
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("<qslmsg:0><APP_EQSL_QTH_NICKNAME:0> <eor>")));

    const QString named = adif::eqslUploadText(QStringLiteral("NOCALL"), two, QStringLiteral("Home QTH"));
    // "Home QTH" is 8 bytes. The line feed in the pattern ties each match to the end of a record,
    // so two contacts give exactly two.
    EXPECT_EQ(named.count(QStringLiteral("<APP_EQSL_QTH_NICKNAME:8>Home QTH <eor>\n")), 2);
}
