// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/ConfigError.h"
#include "config/IniDocument.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const quokka::IniDocument document =
            quokka::IniDocument::parse(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
        // What is written must read back as the same document.
        if (!(quokka::IniDocument::parse(document.toText()) == document))
            __builtin_trap();
    } catch (const quokka::ConfigError&) {
    }
    return 0;
}
