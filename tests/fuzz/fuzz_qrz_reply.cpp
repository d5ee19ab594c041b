// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz max_len: 1048576
#include "logbook/QrzReply.h"

#include <cstddef>
#include <cstdint>

// An answer of the QRZ logbook API, decided on and turned into result lines as the upload does.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    const quokka::QrzReply reply = quokka::QrzReply::interpret(quokka::QrzReply::Transport::Answered, 200, body);
    if (reply.replyText)
        (void)quokka::QrzReply::resultLines(*reply.replyText);
    return 0;
}
