// SPDX-License-Identifier: GPL-3.0-or-later
#include "testnet/Wire.h"

namespace quokka::testnet {

namespace {
// Builds and parses link datagrams: a keyword, then fields at fixed offsets. Builders pad text
// with rightJustified(), and parsers strip the blanks again with field(). dpcm() and parseDpcm()
// spell out the same layout separately, so an offset changed in one must change in the other.
constexpr int kMessageWidth = 20;
}

QByteArray Wire::rightJustified(const QString& text, int width)
{
    // The false turns truncation off: a longer value pushes back whatever follows it.
    return text.toLatin1().rightJustified(width, ' ', false);
}

QByteArray Wire::login(const QString& call, const QString& code)
{
    return "LOGIN" + rightJustified(call, 8) + rightJustified(code, 8);
}

QByteArray Wire::logout()
{
    return "LOGOUT";
}

QByteArray Wire::info(const QString& call, const QString& device, const QString& version)
{
    return "INFO" + rightJustified(call, 8) + rightJustified(device, 20) + rightJustified(version, 5);
}

QByteArray Wire::pong(const QString& call, const QString& room)
{
    return "PONG" + rightJustified(call, 8) + rightJustified(room, 8);
}

QByteArray Wire::pmsg(const QString& room, const QString& message)
{
    // The message always fills exactly 20 characters because parsePmsg() finds it by counting back
    // from the end.
    return "PMSG" + rightJustified(room, 8) + rightJustified(message.left(kMessageWidth), kMessageWidth);
}

QByteArray Wire::dpcm(const DpcmFrame& frame)
{
    QByteArray out;
    out.reserve(kFrameSize);
    out += "DPCM";
    out += rightJustified(frame.call, 8);
    out += rightJustified(frame.room.left(8), 8);
    // Bytes 20 and 21 are zero filler, which parseDpcm() skips.
    out += char(0);
    out += char(0);
    // The ID travels as 24 bits, high byte first: 2140001 (0x20A761) becomes 20 A7 61.
    out += char((frame.dmrId >> 16) & 0xff);
    out += char((frame.dmrId >> 8) & 0xff);
    out += char(frame.dmrId & 0xff);
    // Low byte first, unlike the ID: 0x0102 is sent as 02 01.
    out += char(frame.sequence & 0xff);
    out += char((frame.sequence >> 8) & 0xff);
    out += char(frame.rssi);
    out += char(frame.type);
    out += char(frame.session);
    QByteArray pcm = frame.pcm.left(kPayloadSize);
    // A short payload is filled up with zeros; left() above keeps the count from going negative.
    pcm.append(kPayloadSize - pcm.size(), '\0');
    out += pcm;
    return out;
}

QByteArray Wire::ping()
{
    return "PING";
}

QByteArray Wire::ack()
{
    return "ACK";
}

QByteArray Wire::refu(quint8 reason)
{
    QByteArray out("REFU");
    out += char(reason);
    return out;
}

bool Wire::hasPrefix(const QByteArray& datagram, const char* prefix)
{
    return datagram.startsWith(prefix);
}

QString Wire::field(const QByteArray& datagram, int offset, int length)
{
    if (offset >= datagram.size())
        return {};
    return QString::fromLatin1(datagram.mid(offset, length)).trimmed();
}

std::optional<DpcmFrame> Wire::parseDpcm(const QByteArray& datagram)
{
    // The size check is what makes the indexed reads below, up to byte 29, valid.
    if (!hasPrefix(datagram, "DPCM") || datagram.size() < kHeaderSize)
        return std::nullopt;
    const auto byte = [&](int i) { return quint8(datagram[i]); };
    DpcmFrame frame;
    frame.call = field(datagram, 4, 8);
    frame.room = field(datagram, 12, 8);
    frame.dmrId = (quint32(byte(22)) << 16) | (quint32(byte(23)) << 8) | byte(24);
    frame.sequence = quint16(byte(25) | (byte(26) << 8));
    frame.rssi = byte(27);
    frame.type = byte(28);
    frame.session = byte(29);
    frame.pcm = datagram.mid(kHeaderSize);
    return frame;
}

std::optional<std::pair<QString, QString>> Wire::parsePmsg(const QByteArray& datagram)
{
    if (!hasPrefix(datagram, "PMSG") || datagram.size() < 4 + 8 + kMessageWidth)
        return std::nullopt;
    // The room takes whatever the message leaves: 32 bytes give a room of 8 characters, 35 bytes
    // one of 11.
    const int roomLength = datagram.size() - 4 - kMessageWidth;
    return std::make_pair(field(datagram, 4, roomLength), field(datagram, 4 + roomLength));
}

} // namespace quokka::testnet
