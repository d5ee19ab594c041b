// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz max_len: 1048576
#include "rooms/DirectoryJson.h"

#include <cstddef>
#include <cstdint>

// Feeds the same bytes to both list parsers, so each must survive malformed input and the other's
// format.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)quokka::parseMasterList(body);
    (void)quokka::parseRoomList(body);
    return 0;
}
