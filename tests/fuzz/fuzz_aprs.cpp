// SPDX-License-Identifier: GPL-3.0-or-later
#include "aprs/AprsPacket.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QString error;
    (void)quokka::AprsPacket::parse(QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size)), &error);
    return 0;
}
