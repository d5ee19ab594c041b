// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/BuildInfo.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <span>

namespace quokka {

// An 8-character text field of a DPCM frame, ready to be copied into frames.
using DpcmField = std::array<char, 8>;

// The sender part of every DPCM frame this client sends. Encoded once, at connect and at each room
// change, so that building a frame at 50 frames per second is copying and nothing else.
struct DpcmSender {
    DpcmField call{};
    DpcmField room{};
    std::uint32_t dmrId = 0;
};

// One whole voice or end frame; lives on the sender's stack.
using DpcmFrameBuffer = std::array<char, 350>;

enum class InboundKind {
    Empty,      // nothing to do
    Voice,      // "DPCM" with a whole header
    ShortVoice, // "DPCM" shorter than its header: skipped
    Ping,
    Refused,
    Ack,
    Ignored,    // PMSG, PGPS and anything unknown
};

// A received datagram, sorted by its prefix. For a voice frame the fields point into the receive
// buffer: nothing is copied and nothing allocated.
struct InboundDatagram {
    InboundKind kind = InboundKind::Empty;
    int refusalReason = -1;            // REFU byte 4; -1 when the REFU is too short to hold one
    const char* callField = nullptr;   // DPCM bytes 4-11
    std::uint16_t counter = 0;         // DPCM bytes 25-26, the sender's frame counter
    std::uint8_t frameType = 0;        // DPCM byte 28
    std::uint8_t sessionId = 0;        // DPCM byte 29
    std::span<const char> audio;       // DPCM bytes 30 to the end
};

// The byte layouts of the link protocol, in one place. Pure functions: the session sends what they
// build and the receive worker dispatches on what `classify` finds.
//
// Text fields are ASCII. A character outside ASCII is carried as one ASCII character, so that
// field widths count the same as the operator's text: a letter with a diacritic becomes its base
// letter ("Ñ" -> "N", "é" -> "e"), anything else becomes "?". Right-justified fields are padded on
// the left with blanks; a longer value is sent whole, except where a field is the first N
// characters of its value.
class Datagrams {
public:
    static constexpr int kFrameSize = 350;
    static constexpr int kHeaderSize = 30;
    static constexpr int kPayloadSize = 320;
    static constexpr int kSamplesPerFrame = 160;
    static constexpr int kCallWidth = 8;
    static constexpr int kRoomWidth = 8;
    static constexpr int kMessageWidth = 20;
    static constexpr int kDeviceWidth = 20;
    static constexpr int kVersionWidth = 5;
    static constexpr std::uint8_t kVoiceType = 1;
    static constexpr std::uint8_t kEndType = 16;
    static constexpr std::uint8_t kRssi = 1;
    // The online lists of every client show only stations whose device is "WINDOWS" or "ANDROID",
    // so this name is sent on every platform.
    static constexpr char kDeviceName[] = "WINDOWS";

    Datagrams() = delete;

    static QByteArray asciiText(const QString& text);
    static QByteArray rightJustified(const QString& text, int width);

    static QByteArray login(const QString& call, const QString& accessCode);
    static QByteArray logout();
    static QByteArray info(const QString& call, const QString& version = clientVersion());
    static QByteArray pong(const QString& call, const QString& room);
    static QByteArray pmsg(const QString& room, const QString& message);

    // The callsign and the first 8 characters of the room, right-justified, and the DMR ID. The
    // frame has fixed offsets (the master relays nothing but 350-byte frames), so a callsign
    // longer than 8 characters is cut to its first 8 here.
    static DpcmSender dpcmSender(const QString& call, const QString& room, std::int64_t dmrId);
    static void voiceFrame(DpcmFrameBuffer& out, const DpcmSender& sender, std::uint16_t counter,
                           std::uint8_t sessionId, std::span<const std::int16_t, kSamplesPerFrame> samples);
    static void endFrame(DpcmFrameBuffer& out, const DpcmSender& sender, std::uint16_t counter,
                         std::uint8_t sessionId);

    static InboundDatagram classify(std::span<const char> datagram);

    // The talker of a received frame: the callsign field as UTF-8 (a byte that is not UTF-8 shows
    // as U+FFFD), surrounding blanks trimmed, every "-" and every unprintable character removed.
    static QString talkerCall(const char* callField);
};

} // namespace quokka
