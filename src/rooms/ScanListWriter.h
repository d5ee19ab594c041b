// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

namespace quokka {

class ConfigFile;

// The scan-list editor's one key of config.ini: SCAN `rooms`, the room names joined with ",".
class ScanListWriter {
public:
    // saveScanList: sets the key in the settings document (adding the section when missing) and
    // rewrites the whole file. Throws ConfigError when the file cannot be written; the document
    // keeps the list, so the next successful write of any writer stores it.
    static void saveScanList(ConfigFile& file, const QStringList& rooms);
};

} // namespace quokka
