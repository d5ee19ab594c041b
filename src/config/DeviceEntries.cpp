// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/DeviceEntries.h"

namespace quokka {

// Reads "3:Line In" as 3, and gives none for "Speakers" or ":x", where toInt() fails.
std::optional<int> deviceNumber(const QString& entry)
{
    if (entry.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int number = entry.section(QLatin1Char(':'), 0, 0).trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

} // namespace quokka
