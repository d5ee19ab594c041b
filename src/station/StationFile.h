// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "station/StationRow.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quokka {

// The RadioID user file (DATABASE/user.csv, some 300 000 rows) held in memory with an index from
// callsign to its first row, so that a lookup costs a hash probe and one row's parse instead of a
// scan of 25 MB. Built once off the GUI thread; immutable afterwards, so any thread may read it.
class StationFile {
public:
    // The file read and indexed; nullptr when it is missing or cannot be read.
    static std::unique_ptr<StationFile> load(const QString& path);
    static std::unique_ptr<StationFile> fromBytes(QByteArray bytes);

    StationFile(const StationFile&) = delete;
    StationFile& operator=(const StationFile&) = delete;

    // The first row whose callsign column equals `callsign` exactly (case and blanks count).
    std::optional<StationRow> find(const QString& callsign) const;

    // Distinct callsigns indexed.
    std::size_t callsignCount() const { return count_; }

    // The same answer as find(), by reading rows from the top: the way without an index.
    static std::optional<StationRow> scan(std::string_view text, std::string_view callsign);

private:
    // Open addressing over one flat array: no allocation per callsign, so 300 000 of them are
    // indexed in a few tens of milliseconds. A key is not copied; the slot points at it.
    struct Slot {
        std::uint32_t row = 0;       // offset of the callsign's first row + 1; 0: free
        std::uint32_t hash = 0;
        std::uint32_t keyOffset = 0; // in bytes_, or in quotedKeys_ when keyLength has kQuotedKey
        std::uint32_t keyLength = 0;
    };
    static constexpr std::uint32_t kQuotedKey = 0x80000000u;

    StationFile() = default;
    void buildIndex();
    void insert(std::string_view key, bool quoted, std::uint32_t row);
    void grow();
    std::string_view keyOf(const Slot& slot) const;
    const Slot* findSlot(std::string_view key) const;

    QByteArray bytes_;
    std::string quotedKeys_; // callsigns that were quoted in the file, unquoted, one after another
    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

} // namespace quokka
