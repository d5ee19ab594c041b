// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "station/StationRow.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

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
    std::size_t callsignCount() const { return firstRow_.size(); }

    // The same answer as find(), by reading rows from the top: the way without an index.
    static std::optional<StationRow> scan(std::string_view text, std::string_view callsign);

private:
    StationFile() = default;
    void buildIndex();

    QByteArray bytes_;
    std::deque<std::string> unquotedKeys_; // callsigns that were quoted in the file, unquoted
    std::unordered_map<std::string_view, std::uint32_t> firstRow_; // callsign -> offset of its first row
};

} // namespace quokka
