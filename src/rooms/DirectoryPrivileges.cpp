// SPDX-License-Identifier: GPL-3.0-or-later
#include "rooms/DirectoryPrivileges.h"

#include "config/Settings.h"

namespace quokka {

// Copies the privilege values out of the settings and answers whether a callsign matches them.
// Both questions go through sameCallsign, so they share one rule for blanks and case.
DirectoryPrivileges DirectoryPrivileges::of(const Settings& settings)
{
    DirectoryPrivileges privileges;
    privileges.developerCallsigns = settings.developerCallsigns.split(QLatin1Char(','), Qt::SkipEmptyParts);
    privileges.hiddenMaster = settings.hiddenMaster;
    privileges.devtestCallsign = settings.devtestCallsign;
    return privileges;
}
namespace {

bool sameCallsign(const QString& a, const QString& b)
{
    const QString left = a.trimmed();
    // Testing one side for emptiness is enough: a blank entry in the developer list, as in "AA1,
    // ,BB2", can never equal a non-empty callsign.
    return !left.isEmpty() && left.compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

bool DirectoryPrivileges::seesEveryMaster(const QString& callsign) const
{
    for (const QString& dev : developerCallsigns) {
        if (sameCallsign(callsign, dev))
            return true;
    }
    return false;
}

bool DirectoryPrivileges::seesDevtestRoom(const QString& callsign) const
{
    return sameCallsign(callsign, devtestCallsign);
}

} // namespace quokka
