// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "station/GuardedMap.h"
#include "station/RadioIdEntry.h"
#include "station/StationFile.h"

#include <QString>
#include <memory>
#include <mutex>

namespace quokka {

// Name, place and DMR ID of stations: a cache in front of the indexed user file. Every
// answer, found or not, is kept for the rest of the run, so a replaced user file changes nothing
// already shown. Searches and reloads belong to the lookup thread; any thread may read the cache.
class StationDirectory {
public:
    // `userFile` is DATABASE/user.csv; `noIdCallText` the NO_ID_CALL text of the active language.
    StationDirectory(QString userFile, QString noIdCallText);

    // The cached entry, or a search of the user file whose answer is cached. While the file is
    // missing or unreadable the answer is "unknown" but not cached: a missing file says nothing
    // of the station, and the file is usually on its way (downloaded at the first start).
    RadioIdEntry lookup(const QString& callsign);

    // Reads and indexes the user file again (after a download); the cache stays as it is.
    void reload();
    bool fileLoaded() const;

    std::optional<RadioIdEntry> cached(const QString& callsign) const { return cache_.find(callsign); }

    // firstNameOf: the first name of the cached entry, or NO_ID_CALL when there is none. Never
    // searches, so the GUI thread may call it.
    QString firstNameOf(const QString& callsign) const;

    const QString& userFile() const { return userFile_; }

private:
    // The loaded index; a missing one is looked for again, so a file that appears is used.
    std::shared_ptr<const StationFile> file();

    const QString userFile_;
    const QString noIdCallText_;
    GuardedMap<RadioIdEntry> cache_;
    mutable std::mutex fileMutex_;
    std::shared_ptr<const StationFile> file_;
};

} // namespace quokka
