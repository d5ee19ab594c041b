// SPDX-License-Identifier: GPL-3.0-or-later
#include "aprs/AprsLineBuffer.h"
#include "aprs/AprsLines.h"
#include "aprs/AprsMessageNumbers.h"
#include "aprs/AprsPacket.h"
#include "aprs/AprsPasscode.h"
#include "aprs/AprsPosition.h"
#include "aprs/Beacon.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

using namespace quokka;

// Checks the text side of APRS without any connection: the lines sent out, the reading of lines
// that come in, and the position and timing rules of the beacon. Outgoing lines are compared byte
// for byte, so a change in padding, path or line ending shows up here. Most tests run a table of
// cases through one loop, with SCOPED_TRACE naming the row that failed. The tests share no state,
// and those with a counter, buffer or beacon build their own.
TEST(AprsLines, LoginAndFilterCarryThePasscode)
{
    struct Case {
        const char* callsign;
        int passcode;
    };
    // The passcode belongs to the bare callsign: lower case and an SSID such as -11 change
    // nothing, so the last three rows share 13023.
    for (const Case& c : {Case{"NOCALL", 12960}, Case{"N0CALL", 13023}, Case{"n0call", 13023}, Case{"N0CALL-11", 13023}}) {
        SCOPED_TRACE(c.callsign);
        EXPECT_EQ(aprsPasscode(QString::fromLatin1(c.callsign)), c.passcode);
    }
    EXPECT_EQ(AprsLines::loginLine(QStringLiteral("N0CALL")), QByteArray("user N0CALL pass 13023 vers Cliente Quokka 0.12\r\n"));
    EXPECT_EQ(AprsLines::filterLine(QStringLiteral("N0CALL")), QByteArray("#filter b/N0CALL-*\r\n"));
}

// The addressee field is nine characters wide: AB gets seven spaces, LU1ABC-15 fills it exactly.
// The number is padded to at least five digits, not cut to five, so 1 becomes 00001 while 100000
// keeps its six. Text goes out as UTF-8.
TEST(AprsLines, MessagesPadTheAddresseeAndNumberWithFiveDigits)
{
    const QString call = QStringLiteral("N0CALL");
    EXPECT_EQ(AprsLines::messageLine(call, QStringLiteral("AB"), QStringLiteral("hola"), 1),
              QByteArray("N0CALL>APZQKA,TCPIP*,qAC,QUOKKA-10::AB       :hola{00001\r\n"));
    EXPECT_EQ(AprsLines::messageLine(call, QStringLiteral("LU1ABC-15"), QStringLiteral("sin numero"), std::nullopt),
              QByteArray("N0CALL>APZQKA,TCPIP*,qAC,QUOKKA-10::LU1ABC-15:sin numero\r\n"));
    EXPECT_TRUE(AprsLines::messageLine(call, QStringLiteral("AB"), QStringLiteral("x"), 100000).endsWith("x{100000\r\n"));
    EXPECT_EQ(AprsLines::messageLine(call, QStringLiteral("AB"), QStringLiteral("ñandú"), std::nullopt),
              QStringLiteral("N0CALL>APZQKA,TCPIP*,qAC,QUOKKA-10::AB       :ñandú\r\n").toUtf8());

    struct Case {
        const char* destination;
        const char* text;
        bool usable;
    };
    // LU1ABCD-15 has ten characters, one more than the field holds. A colon in the addressee would
    // look like the end of the field, and a line break in the text would end the packet early and
    // start another. Empty text is allowed.
    for (const Case& c : {Case{"AB", "hi", true}, Case{"LU1ABC-15", "hi", true}, Case{"LU1ABCD-15", "hi", false},
                          Case{"  ", "hi", false}, Case{"A:B", "hi", false}, Case{"AB", "two\r\nlines", false},
                          Case{"AB", "tab\there", false}, Case{"AB", "", true}}) {
        SCOPED_TRACE(std::string(c.destination) + " / " + c.text);
        EXPECT_EQ(AprsLines::isUsableDestination(QString::fromLatin1(c.destination))
                      && AprsLines::isUsableMessageText(QString::fromLatin1(c.text)),
                  c.usable);
    }
    EXPECT_FALSE(AprsLines::isUsableCallsign(QStringLiteral("N0 CALL")));
    EXPECT_FALSE(AprsLines::isUsableCallsign(QStringLiteral("N0CALL\r\n")));
    EXPECT_TRUE(AprsLines::isUsableCallsign(QStringLiteral("LU1ABC")));
}

TEST(AprsLines, MessagesKeepToTheAprsRules)
{
    using Fault = AprsLines::MessageFault;
    struct Case {
        const char* destination;
        // A QString, unlike the other tables, because one row holds a character that Latin-1 can't
        // carry.
        QString text;
        Fault fault;
    };
    // The limit is 67 characters, counted neither in bytes nor in UTF-16 units: 66 x and one ñ
    // make 67, though 68 bytes in UTF-8. An opening brace is refused because it starts the message
    // number; a closing one alone is harmless to the format. In the last row both parts are bad,
    // and the destination is the fault reported.
    const Case cases[] = {
        {"AB", QStringLiteral("hola"), Fault::None},
        {"AB", QString(67, QLatin1Char('x')), Fault::None},
        {"AB", QString(66, QLatin1Char('x')) + QStringLiteral("ñ"), Fault::None},
        {"AB", QString(66, QLatin1Char('x')) + QString::fromUcs4(U"\U0001F600"), Fault::None}, // one character, two UTF-16 units
        {"AB", QString(68, QLatin1Char('x')), Fault::TooLong},
        {"AB", QStringLiteral("a|b"), Fault::BadCharacter},
        {"AB", QStringLiteral("a~b"), Fault::BadCharacter},
        {"AB", QStringLiteral("a{b"), Fault::BadCharacter},
        {"AB", QStringLiteral("a}b"), Fault::None},
        {"AB", QStringLiteral("tab\there"), Fault::BadCharacter},
        {"LU1ABCD-15", QStringLiteral("hi"), Fault::Destination},
        {"A:B", QStringLiteral("a|b"), Fault::Destination},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.destination) + " / " + c.text.toStdString());
        EXPECT_EQ(AprsLines::messageFault(QString::fromLatin1(c.destination), c.text), c.fault);
    }
}

TEST(AprsMessageNumbers, StayWithinFiveCharacters)
{
    struct Case {
        int first;
        std::vector<int> taken;
    };
    // Numbers run from 1 to 99999 and then start again at 1, so the number stays within five
    // digits. A first number outside that range, such as 0 or 100000, also starts at 1.
    const Case cases[] = {
        {1, {1, 2, 3}},
        {99998, {99998, 99999, 1}},
        {0, {1, 2}},
        {100000, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        AprsMessageNumbers numbers(c.first);
        std::vector<int> taken;
        for (std::size_t i = 0; i < c.taken.size(); ++i)
            taken.push_back(numbers.take());
        EXPECT_EQ(taken, c.taken);
        // peek() shows the next number without using it up: after 1, 2, 3 it gives 4. The plain +
        // 1 holds only while no row ends on 99999, where the next number is 1.
        EXPECT_EQ(numbers.peek(), c.taken.back() + 1);
    }
}

TEST(AprsLines, AcknowledgementNamesSenderAndNumber)
{
    struct Case {
        const char* raw;
        const char* expected; // nullptr: no acknowledgement
    };
    // The number is copied as text, without padding: {12 is answered with ack12, and {AB} with
    // ackAB. No answer is made when the number is missing, empty or holds a space or carriage
    // return, nor when the sender, like LONGCALL-15 with eleven characters, doesn't fit the
    // addressee field. These lines end in a bare line feed, unlike the messages above.
    const Case cases[] = {
        {"W1AW-7>APRS,TCPIP*::N0CALL   :hello{12", "N0CALL>APZQKA,TCPIP*,qAC,QUOKKA-10::W1AW-7   :ack12\n"},
        {"W1AW>APRS::N0CALL   :reply ack{AB}", "N0CALL>APZQKA,TCPIP*,qAC,QUOKKA-10::W1AW     :ackAB\n"},
        {"LU1ABC-15>APRS::N0CALL   :x{7", "N0CALL>APZQKA,TCPIP*,qAC,QUOKKA-10::LU1ABC-15:ack7\n"},
        {"W1AW>APRS::N0CALL   :no number", nullptr},
        {"W1AW>APRS::N0CALL   :empty{", nullptr},
        {"W1AW>APRS::N0CALL   :bad{1 2", nullptr},
        {"W1AW>APRS::N0CALL   :bad{12\r34", nullptr},
        {"LONGCALL-15>APRS::N0CALL   :x{1", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        const std::optional<QByteArray> ack = AprsLines::ackLine(QStringLiteral("N0CALL"), QString::fromLatin1(c.raw));
        // With "none" as the stand-by value, a missing answer fails as a readable difference. In
        // the other branch ack is dereferenced only when the check fails, which is just when it
        // holds a value.
        if (c.expected)
            EXPECT_EQ(ack.value_or("none"), QByteArray(c.expected));
        else
            EXPECT_FALSE(ack.has_value()) << ack->constData();
    }
}

TEST(AprsPacket, ReadsMessagesAnswersAndIgnoresTheRest)
{
    using Kind = AprsPacket::Kind;
    struct Case {
        const char* line;
        Kind kind;
        const char* from;
        const char* addressee;
        const char* text;
        const char* number;
    };
    // In reply{AB}CD the number ends at the closing brace and CD lands in neither field. A text
    // that merely begins with ack, such as "acknowledged, thanks", stays a message. An ack or rej
    // carries its number with leading zeros kept and leaves the text empty. Packets of other kinds
    // parse too, but fill in only the sender and the raw line.
    const Case cases[] = {
        {"W1AW-7>APRS,TCPIP*,qAC,T2X::N0CALL   :hello there{12", Kind::Message, "W1AW-7", "N0CALL", "hello there", "12"},
        {"W1AW>APRS::N0CALL-11:no number", Kind::Message, "W1AW", "N0CALL-11", "no number", ""},
        {"W1AW>APRS::N0CALL   :reply{AB}CD", Kind::Message, "W1AW", "N0CALL", "reply", "AB"},
        {"W1AW>APRS::N0CALL   :", Kind::Message, "W1AW", "N0CALL", "", ""},
        {"W1AW>APRS::N0CALL   :ack00001", Kind::Ack, "W1AW", "N0CALL", "", "00001"},
        {"W1AW>APRS::N0CALL   :rej3", Kind::Rej, "W1AW", "N0CALL", "", "3"},
        {"W1AW>APRS::N0CALL   :acknowledged, thanks", Kind::Message, "W1AW", "N0CALL", "acknowledged, thanks", ""},
        {"W1AW>APRS,TCPIP*:@051230z3430.00S/05815.00Wy hi", Kind::Other, "W1AW", "", "", ""},
        {"W1AW>APRS:>status", Kind::Other, "W1AW", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        QString error;
        const std::optional<AprsPacket> packet = AprsPacket::parse(QString::fromLatin1(c.line), &error);
        // ASSERT, because the lines below dereference the packet.
        ASSERT_TRUE(packet.has_value()) << qPrintable(error);
        EXPECT_EQ(packet->kind, c.kind);
        EXPECT_EQ(packet->from, QLatin1String(c.from));
        EXPECT_EQ(packet->addressee, QLatin1String(c.addressee));
        EXPECT_EQ(packet->messageText, QLatin1String(c.text));
        EXPECT_EQ(packet->msgNo, QLatin1String(c.number));
        EXPECT_EQ(packet->raw, QLatin1String(c.line));
    }

    // Each of these lacks something a packet needs: a header, a sender, a path, a payload, or an
    // addressee that is nine characters wide and not blank. The last has a space inside the
    // sender. A refusal must also leave a reason in error.
    for (const char* bad : {"", "no header at all", ">APRS::N0CALL   :x", "W1AW>APRS", "W1AW>:x", "W1AW>APRS:",
                            "W1AW>APRS::SHORT:text", "W1AW>APRS::         :text", "W 1AW>APRS::N0CALL   :x"}) {
        SCOPED_TRACE(bad);
        QString error;
        EXPECT_FALSE(AprsPacket::parse(QString::fromLatin1(bad), &error).has_value());
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(AprsLineBuffer, GivesEachLineOnceWhenItsLineFeedArrives)
{
    AprsLineBuffer buffer;
    EXPECT_TRUE(buffer.append("W1AW>APRS::N0CA").isEmpty());
    // The first read ended inside the addressee, so N0CA and LL have to be joined. Lines are cut
    // at the line feed only and the carriage return stays on them; the unfinished W1AW waits for
    // the next read.
    EXPECT_EQ(buffer.append("LL   :hi{1\r\n# comment\r\nW1AW"), (QStringList{"W1AW>APRS::N0CALL   :hi{1\r", "# comment\r"}));
    EXPECT_EQ(buffer.pending(), QStringLiteral("W1AW"));
    // ISO-8859-1: every byte one character, whatever the read boundaries.
    EXPECT_EQ(buffer.append("\xe9\n"), QStringList{QStringLiteral("W1AW\u00e9")});
}

TEST(AprsLineBuffer, ALineThatNeverEndsIsDroppedNotKept)
{
    // A server sending one endless line used to grow the buffer without limit and re-split all of
    // it at every read.
    AprsLineBuffer buffer;
    // 1024 reads of 1024 bytes make one mebibyte without a line feed. The limit is checked after
    // each read, not just at the end.
    const QByteArray read(1024, 'x');
    for (int i = 0; i < 1024; ++i) {
        ASSERT_TRUE(buffer.append(read).isEmpty());
        ASSERT_LE(buffer.pending().size(), AprsLineBuffer::kMaxLineLength);
    }
    // The xx still belongs to the endless line. Its line feed ends the dropping, so the first line
    // handed out is the whole one after it and no remnant comes before it.
    EXPECT_EQ(buffer.append("xx\nW1AW>APRS::N0CALL   :hi\n"), QStringList{"W1AW>APRS::N0CALL   :hi"});
    // A line of the longest length kept still arrives whole.
    const QByteArray longest(AprsLineBuffer::kMaxLineLength, 'y');
    EXPECT_EQ(buffer.append(longest + "\n"), QStringList{QString::fromLatin1(longest)});
}

TEST(AprsPosition, DegreesToDegreesAndMinutes)
{
    struct Case {
        double degrees;
        const char* latitude;
        const char* longitude;
    };
    // The fraction times 60 gives the minutes, rounded to two places: 0.345678 becomes 20.74. The
    // sign decides the letter even when the degrees are 0, so -0.001 is S and W, while 0 itself is
    // N and E. With -179.9999 the minutes are 59.994, which round to 59.99 and carry nothing.
    const Case cases[] = {
        {-34.5, "3430.00S", "03430.00W"},
        {-58.25, "5815.00S", "05815.00W"},
        {0.0, "0000.00N", "00000.00E"},
        {12.345678, "1220.74N", "01220.74E"},
        {-0.001, "0000.06S", "00000.06W"},
        {33.99999, "3400.00N", "03400.00E"}, // 59.9994 minutes round to 60: carried
        {-179.9999, "", "17959.99W"},
        {180.0, "18000.00N", "18000.00E"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        EXPECT_EQ(AprsPosition::longitude(c.degrees), QLatin1String(c.longitude));
        // The table serves both axes, but -179.9999 and 180 are no latitudes, so their latitude
        // column isn't compared.
        if (AprsPosition::isValidLatitude(c.degrees)) {
            EXPECT_EQ(AprsPosition::latitude(c.degrees), QLatin1String(c.latitude));
        }
    }
    EXPECT_FALSE(AprsPosition::isValidLatitude(90.01));
    EXPECT_FALSE(AprsPosition::isValidLongitude(-180.5));
    // NaN compares false with any bound, so a check that only asks whether a value lies outside
    // the range would let it through.
    EXPECT_FALSE(AprsPosition::isValidLatitude(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(AprsPosition::isValidLongitude(std::numeric_limits<double>::infinity()));

    // The time in the report is day, hour and minute in UTC, here 051230z; the 59 seconds are
    // dropped, not rounded up.
    const QDateTime now(QDate(2024, 3, 5), QTime(12, 30, 59), QTimeZone::utc());
    EXPECT_EQ(AprsPosition::reportLine(QStringLiteral("N0CALL"), 11, -34.5, -58.25, now, QStringLiteral("https://www.qrz.com")),
              QByteArray("N0CALL-11>APZQKA,TCPIP*:@051230z3430.00S/05815.00WyCliente Quokka by the Quokka team - "
                         "https://www.qrz.com/db/N0CALL\n"));
}

TEST(Beacon, FirstTickIsDueThenOncePerIntervalEvenWhenRefused)
{
    Beacon beacon(QStringLiteral("N0CALL"), QStringLiteral("https://www.qrz.com"));
    AprsFields fields;
    fields.latitude = QStringLiteral("-34.5");
    fields.longitude = QStringLiteral("-58.25");
    fields.interval = QStringLiteral("60");

    const qint64 start = 1'700'000'000;
    // An SSID of 0 gives no line, yet the attempt is recorded, so bad settings are tried again
    // once per interval and not on every tick.
    fields.ssid = QStringLiteral("0"); // refused, but the attempt still counts
    EXPECT_FALSE(beacon.step(start, fields).has_value());
    EXPECT_EQ(beacon.lastAttempt(), start);

    fields.ssid = QStringLiteral("11");
    EXPECT_FALSE(beacon.step(start + 1, fields).has_value());
    // The interval has to be exceeded, not just reached: with 60 seconds, start + 60 is still too
    // early and start + 61 is due.
    EXPECT_FALSE(beacon.step(start + 60, fields).has_value());
    const std::optional<QByteArray> line = beacon.step(start + 61, fields);
    ASSERT_TRUE(line.has_value());
    EXPECT_TRUE(line->startsWith("N0CALL-11>APZQKA,TCPIP*:@"));
    EXPECT_EQ(beacon.lastAttempt(), start + 61);

    // An interval that isn't a number makes the beacon never due, even 9939 seconds after the last
    // attempt.
    fields.interval = QStringLiteral("soon");
    EXPECT_FALSE(beacon.due(start + 10'000, fields.interval));
}

TEST(Beacon, OnlyUsableSettingsMakeALine)
{
    struct Case {
        const char* ssid;
        const char* latitude;
        const char* longitude;
        bool sent;
    };
    const Case cases[] = {
        {"1", "-34.5", "-58.25", true},   {"15", " -34.5 ", "-58.25", true}, {"0", "-34.5", "-58.25", false},
        {"16", "-34.5", "-58.25", false}, {"ab", "-34.5", "-58.25", false},  {"", "-34.5", "-58.25", false},
        {"-1", "-34.5", "-58.25", false}, {"11", "south", "-58.25", false},  {"11", "-34.5", "", false},
        {"11", "91", "-58.25", false},    {"11", "-34.5", "181", false},     {"11", "nan", "-58.25", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ssid) + " " + c.latitude + " " + c.longitude);
        // A new beacon for each row, so that no attempt from an earlier row can affect the next.
        Beacon beacon(QStringLiteral("N0CALL"), QStringLiteral("https://www.qrz.com"));
        AprsFields fields;
        fields.ssid = QString::fromLatin1(c.ssid);
        fields.latitude = QString::fromLatin1(c.latitude);
        fields.longitude = QString::fromLatin1(c.longitude);
        EXPECT_EQ(beacon.attempt(1'700'000'000, fields).has_value(), c.sent);
    }
}
