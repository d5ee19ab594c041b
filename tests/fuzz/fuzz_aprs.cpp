// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz max_len: 1048576
#include "aprs/AprsLineBuffer.h"
#include "aprs/AprsLines.h"
#include "aprs/AprsPacket.h"

#include <cstddef>
#include <cstdint>

// The receive path of the APRS-IS connection: bytes arrive in reads of any length, are cut into
// lines, parsed, and a message may be acknowledged. The first byte sets the read length.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t chunk = std::size_t(data[0] % 64) + 1;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    const std::size_t length = size - 1;
    quokka::AprsLineBuffer buffer;
    for (std::size_t at = 0; at < length; at += chunk) {
        const std::size_t n = length - at < chunk ? length - at : chunk;
        for (const QString& line : buffer.append(QByteArray(bytes + at, qsizetype(n)))) {
            const QString text = line.trimmed();
            QString error;
            const std::optional<quokka::AprsPacket> packet = quokka::AprsPacket::parse(text, &error);
            if (packet && packet->kind == quokka::AprsPacket::Kind::Message)
                (void)quokka::AprsLines::ackLine(QStringLiteral("EA1ABC-7"), text);
        }
    }
    return 0;
}
