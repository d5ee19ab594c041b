// SPDX-License-Identifier: GPL-3.0-or-later
#include "alarms/AlarmListWriter.h"

#include "config/ConfigFile.h"
#include "config/SettingsKeys.h"

namespace quokka {

// Stores the callsigns as one comma-joined value, so two entries become "A,B" and an empty list an
// empty value.
void AlarmListWriter::saveAlarmList(ConfigFile& file, const QStringList& callsigns)
{
    file.addSection(ini::kAuto);
    file.setValue(ini::kAuto, ini::kAlarms, callsigns.join(QLatin1Char(',')));
    file.write();
}

} // namespace quokka
