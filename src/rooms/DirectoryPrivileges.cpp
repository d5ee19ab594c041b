// SPDX-License-Identifier: GPL-3.0-or-later
#include "rooms/DirectoryPrivileges.h"

#include "config/Settings.h"

namespace quokka {

DirectoryPrivileges DirectoryPrivileges::of(const Settings& settings)
{
    DirectoryPrivileges privileges;
    privileges.dev_callsigns = settings.dev_callsigns.split(QLatin1Char(','), Qt::SkipEmptyParts);
    privileges.hidden_master = settings.hidden_master;
    privileges.devtest_callsign = settings.devtest_callsign;
    return privileges;
}
namespace {

bool sameCallsign(const QString& a, const QString& b)
{
    const QString left = a.trimmed();
    return !left.isEmpty() && left.compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

bool DirectoryPrivileges::seesEveryMaster(const QString& callsign) const
{
    for (const QString& dev : dev_callsigns) {
        if (sameCallsign(callsign, dev))
            return true;
    }
    return false;
}

bool DirectoryPrivileges::seesDevtestRoom(const QString& callsign) const
{
    return sameCallsign(callsign, devtest_callsign);
}

} // namespace quokka
