// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz max_len: 1048576
#include "station/QrzPage.h"

#include <cstddef>
#include <cstdint>

// Passes arbitrary bytes to mypicSource and discards the result, so only a crash or hang fails.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    (void)quokka::QrzPage::mypicSource(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
