// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/Datagrams.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    (void)quokka::Datagrams::classify(std::span<const char>(reinterpret_cast<const char*>(data), size));
    return 0;
}
