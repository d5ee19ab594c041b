// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

namespace quokka {

// One APRS-IS line ("SOURCE>DEST,PATH:info"), read only as far as this client needs it: text
// messages with or without a number, and their acknowledgements and rejections. Every other kind of
// packet is recognised as Other and left alone.
struct AprsPacket {
    enum class Kind { Message, Ack, Rej, Other };

    Kind kind = Kind::Other;
    QString raw;          // the line as parsed
    QString from;         // sender, with SSID, as written in the packet
    QString addressee;    // Message/Ack/Rej: the addressee without its filling blanks
    QString messageText; // Message: the text without the number
    QString msgNo;        // Message: its number, when it has one; Ack/Rej: the number answered
    QString response;     // Ack/Rej: "ack" or "rej"

    // The packet, or nothing with the reason in `error` when the line is not an APRS packet at all
    // or is a malformed message.
    static std::optional<AprsPacket> parse(const QString& line, QString* error);
};

} // namespace quokka
