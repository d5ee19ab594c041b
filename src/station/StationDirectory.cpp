// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/StationDirectory.h"

namespace quokka {

// Answers lookups from a cache first, then from an index of the user file. lookup() gets the index
// from file(), which loads it when there is none, and caches the result. file_ is a shared pointer
// replaced under fileMutex_, so a search keeps the index it began with alive while reload() puts
// another in place.
StationDirectory::StationDirectory(QString userFile, QString noIdCallText)
    : userFile_(std::move(userFile)), noIdCallText_(std::move(noIdCallText))
{
}

std::shared_ptr<const StationFile> StationDirectory::file()
{
    {
        std::lock_guard lock(fileMutex_);
        if (file_)
            return file_;
    }
    // The lock above has to be released by now: reload() takes the same non-recursive mutex and
    // would deadlock.
    reload();
    std::lock_guard lock(fileMutex_);
    return file_;
}

void StationDirectory::reload()
{
    // Built outside the lock: readers keep the old index until the new one is complete.
    std::shared_ptr<const StationFile> loaded = StationFile::load(userFile_);
    std::lock_guard lock(fileMutex_);
    file_ = std::move(loaded);
}

bool StationDirectory::fileLoaded() const
{
    std::lock_guard lock(fileMutex_);
    return file_ != nullptr;
}

RadioIdEntry StationDirectory::lookup(const QString& callsign)
{
    if (const std::optional<RadioIdEntry> entry = cache_.find(callsign))
        return *entry;
    const std::shared_ptr<const StationFile> stations = file();
    if (!stations)
        return RadioIdEntry::unknown(noIdCallText_);
    const std::optional<StationRow> row = stations->find(callsign);
    return cache_.insertIfAbsent(callsign, row ? RadioIdEntry::fromRow(*row) : RadioIdEntry::unknown(noIdCallText_));
}

QString StationDirectory::firstNameOf(const QString& callsign) const
{
    const std::optional<RadioIdEntry> entry = cache_.find(callsign);
    return entry ? entry->name : noIdCallText_;
}

} // namespace quokka
