// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/Datagrams.h"

#include <QStringView>
#include <algorithm>
#include <cstring>

namespace quokka {
namespace {

// One ASCII character for one character of text (a surrogate pair is one character).
char asciiFor(char32_t codePoint)
{
    // ASCII passes through unchanged, control characters included.
    if (codePoint < 0x80)
        return char(codePoint);
    // A letter with a diacritic decomposes canonically into its base letter and combining marks.
    if (codePoint <= 0xFFFF) {
        const QChar ch{char16_t(codePoint)};
        // "é" splits into "e" and U+0301, so it gives "e"; "ß" has no decomposition and falls
        // through to "?". Compatibility forms such as "²" carry another tag and also become "?".
        if (ch.decompositionTag() == QChar::Canonical) {
            const QString parts = ch.decomposition();
            if (!parts.isEmpty() && parts.front().unicode() < 0x80)
                return char(parts.front().unicode());
        }
    }
    return '?';
}

// Calls visit once for each code point, so an emoji stored as two QChars counts once. A surrogate
// without its partner is visited by itself, and asciiFor turns it into "?".
template <typename Visit>
void forEachCodePoint(QStringView text, Visit visit)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            visit(QChar::surrogateToUcs4(ch, text[i + 1]));
            ++i;
        } else {
            visit(char32_t(ch.unicode()));
        }
    }
}

// The first N characters of `text`, right-justified in a field of exactly N.
DpcmField fixedField(const QString& text)
{
    const QByteArray ascii = Datagrams::asciiText(text);
    DpcmField field;
    field.fill(' ');
    const auto length = std::min<std::size_t>(std::size_t(ascii.size()), field.size());
    // Three characters are copied to offset 8 - 3 = 5, behind five blanks. Longer text has its
    // length capped at 8, so its first 8 characters fill the field from offset 0.
    std::memcpy(field.data() + field.size() - length, ascii.constData(), length);
    return field;
}

// Writes the 30 header bytes and leaves the payload alone. The buffer may hold anything
// beforehand, so a caller must fill bytes 30 to 349 itself before sending.
void putFrame(DpcmFrameBuffer& out, const DpcmSender& sender, std::uint16_t counter, std::uint8_t type,
              std::uint8_t sessionId)
{
    std::memcpy(out.data(), "DPCM", 4);
    std::memcpy(out.data() + 4, sender.call.data(), sender.call.size());
    std::memcpy(out.data() + 12, sender.room.data(), sender.room.size());
    out[20] = 0;
    out[21] = 0;
    out[22] = char((sender.dmrId >> 16) & 0xff); // 24 bits, big-endian
    out[23] = char((sender.dmrId >> 8) & 0xff);
    out[24] = char(sender.dmrId & 0xff);
    // The low byte goes first, unlike the DMR ID above: counter 0x0102 is stored as 02 01.
    // classify reads it back in the same order.
    out[25] = char(counter & 0xff);               // 16 bits, little-endian
    out[26] = char((counter >> 8) & 0xff);
    out[27] = char(Datagrams::kRssi);
    out[28] = char(type);
    out[29] = char(sessionId);
}

} // namespace

QByteArray Datagrams::asciiText(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    forEachCodePoint(text, [&](char32_t cp) { out.append(asciiFor(cp)); });
    return out;
}

QByteArray Datagrams::rightJustified(const QString& text, int width)
{
    return asciiText(text).rightJustified(width, ' ', false);
}

// The datagram is 5 + 8 + 8 = 21 bytes when both values fit. A longer value is not cut and makes
// the whole datagram longer.
QByteArray Datagrams::login(const QString& call, const QString& accessCode)
{
    return "LOGIN" + rightJustified(call, kCallWidth) + rightJustified(accessCode, 8);
}

QByteArray Datagrams::logout()
{
    return QByteArrayLiteral("LOGOUT");
}

// The usual length is 4 + 8 + 20 + 5 = 37 bytes.
QByteArray Datagrams::info(const QString& call, const QString& version)
{
    return "INFO" + rightJustified(call, kCallWidth) + rightJustified(QString::fromLatin1(kDeviceName), kDeviceWidth)
         + rightJustified(version, kVersionWidth);
}

QByteArray Datagrams::pong(const QString& call, const QString& room)
{
    return "PONG" + rightJustified(call, kCallWidth) + rightJustified(room, kRoomWidth);
}

QByteArray Datagrams::pmsg(const QString& room, const QString& message)
{
    // The message is its first 20 characters, counted as the operator typed them.
    QString first;
    // Counts code points rather than QChars, so the cut cannot split a surrogate pair. As
    // asciiText yields one byte per code point, the field below comes out at exactly 20 bytes.
    int n = 0;
    forEachCodePoint(message, [&](char32_t cp) {
        if (n++ < kMessageWidth)
            first.append(QString::fromUcs4(&cp, 1));
    });
    return "PMSG" + rightJustified(room, kRoomWidth) + rightJustified(first, kMessageWidth);
}

DpcmSender Datagrams::dpcmSender(const QString& call, const QString& room, std::int64_t dmrId)
{
    DpcmSender sender;
    sender.call = fixedField(call);
    sender.room = fixedField(room);
    // Keeps the low 24 bits, the room the header has for the ID; -1 would become 0xffffff.
    sender.dmrId = std::uint32_t(dmrId) & 0xffffffu;
    return sender;
}

// The header is written first, then 160 samples of two bytes each fill the 320 payload bytes
// exactly.
void Datagrams::voiceFrame(DpcmFrameBuffer& out, const DpcmSender& sender, std::uint16_t counter,
                           std::uint8_t sessionId, std::span<const std::int16_t, kSamplesPerFrame> samples)
{
    putFrame(out, sender, counter, kVoiceType, sessionId);
    char* pcm = out.data() + kHeaderSize;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Going through the unsigned type gives the same byte order on any host: sample -2 is
        // 0xFFFE and is stored as FE FF.
        const auto value = std::uint16_t(samples[i]);
        pcm[2 * i] = char(value & 0xff);
        pcm[2 * i + 1] = char(value >> 8);
    }
}

void Datagrams::endFrame(DpcmFrameBuffer& out, const DpcmSender& sender, std::uint16_t counter, std::uint8_t sessionId)
{
    putFrame(out, sender, counter, kEndType, sessionId);
    // Zeroed samples keep the end frame as long as a voice frame, and also overwrite whatever a
    // reused buffer held.
    std::memset(out.data() + kHeaderSize, 0, kPayloadSize);
}

// Tests the prefixes in turn and reads a field only after the length has been checked. A DPCM
// datagram of exactly 30 bytes is Voice with an empty audio span, so users of the audio must look
// at its size. The result is valid only as long as the receive buffer is.
InboundDatagram Datagrams::classify(std::span<const char> datagram)
{
    InboundDatagram in;
    const auto startsWith = [&](const char* prefix) {
        const std::size_t n = std::strlen(prefix);
        return datagram.size() >= n && std::memcmp(datagram.data(), prefix, n) == 0;
    };
    if (datagram.empty()) {
        in.kind = InboundKind::Empty;
    } else if (startsWith("DPCM")) {
        if (datagram.size() < std::size_t(kHeaderSize)) {
            in.kind = InboundKind::ShortVoice;
        } else {
            in.kind = InboundKind::Voice;
            in.callField = datagram.data() + 4;
            in.frameType = std::uint8_t(datagram[28]);
            in.sessionId = std::uint8_t(datagram[29]);
            // The casts matter where char is signed: a byte of 0x80 or more would otherwise be
            // sign-extended and spoil the other half. Bytes 34 12 give 0x1234.
            in.counter = std::uint16_t(std::uint8_t(datagram[25]) | (std::uint8_t(datagram[26]) << 8));
            in.audio = datagram.subspan(kHeaderSize);
        }
    } else if (startsWith("PING")) {
        in.kind = InboundKind::Ping;
    } else if (startsWith("REFU")) {
        in.kind = InboundKind::Refused;
        in.refusalReason = datagram.size() >= 5 ? int(std::uint8_t(datagram[4])) : -1;
    } else if (startsWith("ACK")) {
        in.kind = InboundKind::Ack;
    } else {
        in.kind = InboundKind::Ignored;
    }
    return in;
}

// Reads 8 bytes without a length to check, so the pointer must come from a datagram classified as
// Voice. Blanks inside the callsign stay, because a space counts as printable.
QString Datagrams::talkerCall(const char* callField)
{
    QString call = QString::fromUtf8(callField, kCallWidth).trimmed();
    call.removeIf([](QChar ch) { return ch == u'-' || !ch.isPrint(); });
    return call;
}

} // namespace quokka
