// SPDX-License-Identifier: GPL-3.0-or-later
// The update site's answer, compared with the running version both ways round.
#include "app/VersionCheck.h"
#include "base/BuildInfo.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString latest = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)).trimmed();
    (void)quokka::VersionCheck::isNewer(latest, quokka::clientVersion());
    (void)quokka::VersionCheck::isNewer(quokka::clientVersion(), latest);
    (void)quokka::VersionCheck::isNewer(latest, latest);
    return 0;
}
