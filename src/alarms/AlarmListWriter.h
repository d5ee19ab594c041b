// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

namespace quokka {

class ConfigFile;

// The alarm editor's one key of config.ini: AUTO `alarms`, the watched callsigns joined with ",".
class AlarmListWriter {
public:
    // saveAlarmList: sets the key in the settings document and rewrites the whole file. Throws
    // ConfigError when the file cannot be written; the document keeps the list all the same, so
    // the next successful write of any writer stores it.
    static void saveAlarmList(ConfigFile& file, const QStringList& callsigns);
};

} // namespace quokka
