// SPDX-License-Identifier: GPL-3.0-or-later
#include "rooms/MasterList.h"

namespace quokka {

// Looks up masters by name or by host and filters the list for a callsign. Both lookups take the
// first match in list order and compare exactly, case included.
QString masterHostFor(const MasterList& masters, const QString& name)
{
    for (const MasterEntry& entry : masters) {
        if (entry.name == name)
            return entry.master;
    }
    return {};
}

QString masterNameFor(const MasterList& masters, const QString& server)
{
    for (const MasterEntry& entry : masters) {
        if (entry.master == server)
            return entry.name;
    }
    return {};
}

MasterList visibleMasters(const MasterList& masters, const QString& callsign, const DirectoryPrivileges& privileges)
{
    // With no hidden master configured the list is returned whole, so an empty setting is never
    // compared with entry names.
    if (privileges.hiddenMaster.isEmpty() || privileges.seesEveryMaster(callsign))
        return masters;
    MasterList shown;
    for (const MasterEntry& entry : masters) {
        if (entry.name != privileges.hiddenMaster)
            shown << entry;
    }
    return shown;
}

} // namespace quokka
