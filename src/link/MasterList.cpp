// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/MasterList.h"

namespace quokka {

// Looks masters up both ways, name to server and back, by exact match, the first entry winning
// among duplicates.
QString get_combo_servers(const MasterList& masters, const QString& name)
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
    // A server not in the list gives a null QString.
    return {};
}

} // namespace quokka
