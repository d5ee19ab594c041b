// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz max_len: 1048576
#include "config/ConfigError.h"
#include "config/IniDocument.h"

#include <cstddef>
#include <cstdint>

namespace {

// The format has no escapes: a value line that starts with '#' or ';', or holds a ';' at its start
// or after a blank, reads back as a comment. Such documents cannot be written faithfully.
bool writable(const quokka::IniDocument& document)
{
    for (const QString& section : document.sections()) {
        for (const QString& key : document.keys(section)) {
            for (const QString& line : document.value(section, key)->split(QLatin1Char('\n'))) {
                const QString content = line.trimmed();
                if (content.startsWith(QLatin1Char('#')) || content.startsWith(QLatin1Char(';')))
                    return false;
                for (qsizetype i = line.indexOf(QLatin1Char(';')); i > 0; i = line.indexOf(QLatin1Char(';'), i + 1)) {
                    if (line.at(i - 1).isSpace())
                        return false;
                }
            }
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    quokka::IniDocument document;
    try {
        document = quokka::IniDocument::parse(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const quokka::ConfigError&) {
        return 0;
    }
    if (!writable(document))
        return 0;
    // What is written must read back, as the same document (a ConfigError here escapes and aborts).
    if (!(quokka::IniDocument::parse(document.toText()) == document))
        __builtin_trap();
    return 0;
}
