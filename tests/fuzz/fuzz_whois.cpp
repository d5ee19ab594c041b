// SPDX-License-Identifier: GPL-3.0-or-later
// The master's whois.json as the online list and the room's monitor read it.
// Fuzz max_len: 1048576
#include "monitor/WhoisOnline.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!document.isArray())
        return 0;
    (void)quokka::WhoisOnline::read(document.array(), QStringLiteral("TEST"));
    (void)quokka::WhoisOnline::read(document.array(), QString());
    return 0;
}
