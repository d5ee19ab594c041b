// SPDX-License-Identifier: GPL-3.0-or-later
#include "rooms/ScanListWriter.h"

#include "config/ConfigFile.h"
#include "config/SettingsKeys.h"

namespace quokka {

// Stores the list as one comma-joined string: A and B become "A,B", and an empty list stores an
// empty value.
void ScanListWriter::saveScanList(ConfigFile& file, const QStringList& rooms)
{
    file.addSection(ini::kScan);
    file.setValue(ini::kScan, ini::kRooms, rooms.join(QLatin1Char(',')));
    file.write();
}

} // namespace quokka
