// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "testnet/DpcmFrame.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace quokka::testnet {

// The link datagrams as the network's side writes and reads them. Text fields are ASCII and
// right-justified with blanks; a value longer than its field is sent whole unless the field is
// defined as the first N characters.
class Wire {
public:
    static constexpr int kPort = 6667;
    static constexpr int kFrameSize = 350;
    static constexpr int kHeaderSize = 30;
    static constexpr int kPayloadSize = 320;

    static QByteArray rightJustified(const QString& text, int width);

    // Client to master.
    static QByteArray login(const QString& call, const QString& code);
    static QByteArray logout();
    static QByteArray info(const QString& call, const QString& device, const QString& version);
    static QByteArray pong(const QString& call, const QString& room);
    static QByteArray pmsg(const QString& room, const QString& message);

    // Both directions.
    static QByteArray dpcm(const DpcmFrame& frame);

    // Master to client.
    static QByteArray ping();
    static QByteArray ack();
    static QByteArray refu(quint8 reason);

    static bool hasPrefix(const QByteArray& datagram, const char* prefix);
    // Bytes [offset, offset + length) (length < 0: to the end) as text with blanks trimmed.
    static QString field(const QByteArray& datagram, int offset, int length = -1);
    // A "DPCM" datagram of at least the header's size; the payload is whatever follows it.
    static std::optional<DpcmFrame> parseDpcm(const QByteArray& datagram);
    // The PMSG room (8 or more characters) and the 20-character message after it.
    static std::optional<std::pair<QString, QString>> parsePmsg(const QByteArray& datagram);
};

} // namespace quokka::testnet
