// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/lang/Texts.h"
#include "link/Datagrams.h"
#include "link/RefusalReason.h"
#include "testnet/Wire.h"

#include <gtest/gtest.h>

using namespace quokka;

namespace {

// Fixes the wire format of the client's datagrams in both directions. Text messages are compared
// with literal bytes, and voice and end frames are read back through the test network's own
// parser, so an error in the builder is not hidden by a matching one in its reader. A few raw
// offsets are checked besides, because a parser alone would not show the byte order. The inbound
// half feeds sample datagrams to classify, whose refusal reason is the value
// RefusalReason::message turns into text.
QByteArray bytes(const DpcmFrameBuffer& frame)
{
    return QByteArray(frame.data(), int(frame.size()));
}

// Rises from -32768 to 159 * 409 - 32768 = 32263, which stays within 16 bits. No two samples are
// equal, so a shifted, swapped or repeated sample shows up.
std::array<std::int16_t, 160> ramp()
{
    std::array<std::int16_t, 160> samples{};
    for (int i = 0; i < 160; ++i)
        samples[std::size_t(i)] = std::int16_t(i * 409 - 32768);
    return samples;
}

} // namespace

struct TextCase {
    const char* what;
    QByteArray built;
    QByteArray expected;
};

TEST(Datagrams, TextMessagesByteForByte)
{
    // Two characters longer than the 8-character room field, to show that PONG and PMSG grow
    // instead of cutting the room.
    const QString tenCharRoom = QStringLiteral("ARGENTINA1");
    // Callsigns and rooms are padded on the left to 8 characters and the PMSG text to 20. The
    // limit of 20 counts characters and not UTF-8 bytes: each accented letter becomes one base
    // letter, and a character stored as a surrogate pair becomes a single '?'.
    const TextCase cases[] = {
        {"LOGIN, six-character callsign", Datagrams::login("NOCALL", "1234"), "LOGIN  NOCALL    1234"},
        {"LOGIN, eight-character code", Datagrams::login("EA1ABC/P", "ABCDEFGH"), "LOGINEA1ABC/PABCDEFGH"},
        {"LOGOUT", Datagrams::logout(), "LOGOUT"},
        {"INFO", Datagrams::info("NOCALL", "0.12"), "INFO  NOCALL             WINDOWS 0.12"},
        {"PONG", Datagrams::pong("NOCALL", "TEST"), "PONG  NOCALL    TEST"},
        {"PONG, room longer than 8 sent whole", Datagrams::pong("NOCALL", tenCharRoom), "PONG  NOCALLARGENTINA1"},
        {"PONG, empty room", Datagrams::pong("NOCALL", ""), "PONG  NOCALL        "},
        {"PMSG", Datagrams::pmsg("TEST", "Hola"), "PMSG    TEST                Hola"},
        {"PMSG, message cut to 20", Datagrams::pmsg("TEST", "123456789012345678901234"),
         "PMSG    TEST12345678901234567890"},
        {"PMSG, long room whole", Datagrams::pmsg(tenCharRoom, "x"), "PMSGARGENTINA1                   x"},
        {"PMSG, accents become base letters", Datagrams::pmsg(QStringLiteral("ESPAÑA"), QStringLiteral("Añoranza él")),
         "PMSG  ESPANA         Anoranza el"},
        {"PMSG, other characters one '?' each (also beyond the BMP)",
         Datagrams::pmsg("TEST", QString::fromUtf8("日本 \xF0\x9F\x93\xBB")), "PMSG    TEST" + QByteArray(16, ' ') + "?? ?"},
        {"PMSG, 20 characters counted as typed",
         Datagrams::pmsg("TEST", QString::fromUtf8("ñññññññññññññññññññññ")), "PMSG    TESTnnnnnnnnnnnnnnnnnnnn"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.built, c.expected) << c.what;
    // The sizes follow from the fields: LOGIN is 5 + 8 + 8 = 21, PONG with the long room is 4 + 8
    // + 10 = 22, and PMSG with an empty text is still 4 + 8 + 20 = 32.
    EXPECT_EQ(Datagrams::login("NOCALL", "1234").size(), 21);
    EXPECT_EQ(Datagrams::info("NOCALL").size(), 37);
    EXPECT_EQ(Datagrams::pong("NOCALL", tenCharRoom).size(), 22);
    EXPECT_EQ(Datagrams::pmsg("TEST", "").size(), 32);
}

TEST(Datagrams, VoiceAndEndFramesMatchTheNetworksReading)
{
    const auto samples = ramp();
    // Fields with a trailing underscore are the values expected after parsing. They differ from
    // the input where the frame has less space: 8 characters for callsign and room, and the low 24
    // bits of the DMR ID, so 0x1234567 is read as 0x234567.
    struct Case {
        const char* what;
        QString call;
        QString room;
        std::int64_t dmrId;
        std::uint16_t counter;
        std::uint8_t session;
        // Expected as the network reads them.
        QString call_;
        QString room_;
        quint32 dmrId_;
    } cases[] = {
        {"short fields", "NOCALL", "TEST", 2140001, 0, 1, "NOCALL", "TEST", 2140001},
        {"room cut to its first 8", "EA1ABC", "ARGENTINA1", 0, 2, 200, "EA1ABC", "ARGENTIN", 0},
        {"DMR ID above 24 bits loses its high bits", "EA1ABC", "TEST", 0x1234567, 65535, 253, "EA1ABC", "TEST", 0x234567},
        {"callsign cut so the frame keeps its layout", "EA1ABC/MM", "TEST", 1, 7, 9, "EA1ABC/M", "TEST", 1},
    };
    for (const auto& c : cases) {
        // Holds what stays the same during a transmission. The counter and the session are passed
        // for each frame, so one sender serves both the voice and the end frame.
        const DpcmSender sender = Datagrams::dpcmSender(c.call, c.room, c.dmrId);
        DpcmFrameBuffer voice;
        Datagrams::voiceFrame(voice, sender, c.counter, c.session, samples);
        DpcmFrameBuffer end;
        Datagrams::endFrame(end, sender, c.counter, c.session);
        // Both frames must carry the same header apart from the type, 1 for voice and 16 for the
        // end.
        for (const auto& [frame, type] : {std::pair{bytes(voice), 1}, std::pair{bytes(end), 16}}) {
            // A 30-byte header and 160 samples of 2 bytes make 350. It is asserted because the
            // fixed offsets below rely on it.
            ASSERT_EQ(frame.size(), 350) << c.what;
            const auto parsed = testnet::Wire::parseDpcm(frame);
            ASSERT_TRUE(parsed) << c.what;
            EXPECT_EQ(parsed->call, c.call_) << c.what;
            EXPECT_EQ(parsed->room, c.room_) << c.what;
            EXPECT_EQ(parsed->dmrId, c.dmrId_) << c.what;
            EXPECT_EQ(parsed->sequence, c.counter) << c.what;
            EXPECT_EQ(parsed->rssi, 1) << c.what;
            EXPECT_EQ(parsed->type, type) << c.what;
            EXPECT_EQ(parsed->session, c.session) << c.what;
            // These two bytes lie between the room, which ends at 19, and the DMR ID, which starts
            // at 22.
            EXPECT_EQ(frame[20], 0);
            EXPECT_EQ(frame[21], 0);
        }
        const QByteArray pcm = bytes(voice).mid(30);
        // Each sample is sent low byte first. The quint8 casts prevent sign extension: -32768
        // arrives as 00 80, and 0x00 | 0x80 << 8 gives 0x8000, which is -32768 again as 16 bits.
        for (int i = 0; i < 160; ++i)
            ASSERT_EQ(std::int16_t(quint8(pcm[2 * i]) | (quint8(pcm[2 * i + 1]) << 8)), samples[std::size_t(i)]);
        // The end frame keeps the full length, with silence in place of the audio.
        EXPECT_EQ(bytes(end).mid(30), QByteArray(320, '\0'));
    }

    // The byte order of the two numbers, as the protocol fixes them.
    DpcmFrameBuffer frame;
    // 258 is 0x0102, whose bytes differ, so the same number in both fields shows their opposite
    // orders.
    Datagrams::voiceFrame(frame, Datagrams::dpcmSender("NOCALL", "TEST", 258), 258, 1, samples);
    const QByteArray f = bytes(frame);
    // The length is given because the literal begins with a zero byte, which would otherwise end
    // the string at once.
    EXPECT_EQ(f.mid(22, 3), QByteArray("\x00\x01\x02", 3)); // DMR ID big-endian
    EXPECT_EQ(f.mid(25, 2), QByteArray("\x02\x01", 2));     // counter little-endian
    EXPECT_EQ(f.left(20), QByteArray("DPCM  NOCALL    TEST"));
}

TEST(Datagrams, ClassifiesWhatTheMasterSends)
{
    // The text is 18 bytes long, so 12 zeros fill the header to 30 before the 320 audio bytes.
    // Type and session are then set at offsets 28 and 29.
    QByteArray voice = "DPCM  NO-CALL TEST" + QByteArray(12, '\0') + QByteArray(320, 'a');
    voice[28] = char(16);
    voice[29] = char(42);
    // A DPCM datagram counts as voice from 30 bytes on, even without audio; 29 bytes make it
    // ShortVoice. The reason defaults to -1, which is also the result for a REFU with no byte
    // after it. Reason 200 shows that the byte is read unsigned, since a signed 0xc8 would give
    // -56.
    struct Case {
        const char* what;
        QByteArray datagram;
        InboundKind kind;
        int reason = -1;
    } cases[] = {
        {"empty", "", InboundKind::Empty},
        {"voice frame", voice, InboundKind::Voice},
        {"DPCM with a header only", voice.left(30), InboundKind::Voice},
        {"DPCM shorter than its header", voice.left(29), InboundKind::ShortVoice},
        {"PING", "PING", InboundKind::Ping},
        {"REFU 3", QByteArray("REFU\x03", 5), InboundKind::Refused, 3},
        {"REFU 200", QByteArray("REFU\xc8", 5), InboundKind::Refused, 200},
        {"REFU without a reason", "REFU", InboundKind::Refused, -1},
        {"ACK", "ACK", InboundKind::Ack},
        {"PMSG", "PMSG    TEST                Hola", InboundKind::Ignored},
        {"PGPS", "PGPS1234", InboundKind::Ignored},
        {"unknown", "HELLO", InboundKind::Ignored},
        {"prefix cut short", "DPC", InboundKind::Ignored},
    };
    for (const auto& c : cases) {
        const InboundDatagram in = Datagrams::classify(std::span<const char>(c.datagram.constData(), std::size_t(c.datagram.size())));
        EXPECT_EQ(in.kind, c.kind) << c.what;
        // The reason has a meaning for refusals only, so it is not compared for other kinds.
        if (c.kind == InboundKind::Refused) {
            EXPECT_EQ(in.refusalReason, c.reason) << c.what;
        }
    }
    const InboundDatagram in = Datagrams::classify(std::span<const char>(voice.constData(), 350));
    EXPECT_EQ(in.frameType, 16);
    EXPECT_EQ(in.sessionId, 42);
    EXPECT_EQ(in.audio.size(), 320u);
    // The audio is whatever follows the header, 349 - 30 = 319 bytes here, and an odd count is not
    // rounded to whole samples.
    EXPECT_EQ(Datagrams::classify(std::span<const char>(voice.constData(), 349)).audio.size(), 319u);
}

TEST(Datagrams, TalkerCallsign)
{
    // Only a pointer is passed to talkerCall, so every field here must be a full 8 bytes long.
    // Hyphens, padding spaces and zero bytes are dropped, and a field of hyphens alone gives an
    // empty callsign. The split literal keeps the letters after \xff from being read as more hex
    // digits.
    const struct {
        QByteArray field;
        QString call;
    } cases[] = {
        {" NO-CALL", "NOCALL"},
        {"  EA1ABC", "EA1ABC"},
        {"EA1ABC  ", "EA1ABC"},
        {QByteArray("\0\0EA1ABC", 8), "EA1ABC"},
        {"--------", ""},
        {"EA1\xff" "ABC ", QString::fromUtf8("EA1\xEF\xBF\xBD" "ABC")}, // not UTF-8: shown as U+FFFD
    };
    for (const auto& c : cases)
        EXPECT_EQ(Datagrams::talkerCall(c.field.constData()), c.call) << c.field.toHex().constData();
}

TEST(Datagrams, RefusalTexts)
{
    const Texts english(Texts::Language::English);
    // The part shared by all refusals; just the reason after it depends on the code.
    const QString head = QStringLiteral("You are not authorized to use the Quokka network\nReason: ");
    EXPECT_EQ(RefusalReason::message(english, 1), head + "Incorrect code");
    EXPECT_EQ(RefusalReason::message(english, 2), head + "User code");
    EXPECT_EQ(RefusalReason::message(english, 3), head + "Version upgrade needed");
    EXPECT_EQ(RefusalReason::message(english, 0), head + "Unknow reject");
    // -1 is what classify reports for a REFU without a reason byte, so that case gets the fallback
    // text as well.
    EXPECT_EQ(RefusalReason::message(english, -1), head + "Unknow reject");
}
