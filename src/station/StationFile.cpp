// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/StationFile.h"

#include "station/CsvReader.h"

#include <QFile>
#include <limits>
#include <vector>

namespace quokka {
namespace {

// Keeps the user file as raw bytes and finds rows through a hash table with open addressing.
// load() reads the file, fromBytes() takes over the bytes, and buildIndex() walks the rows once,
// noting for each callsign where its row starts and where its key text lies. find() follows a slot
// to its row and parses that row alone, while scan() does without the table. Slots hold offsets
// instead of text, so bytes_ must not change once it is indexed.
constexpr std::size_t kCallsignColumn = 1;
constexpr std::size_t kColumns = 7;

QString column(const std::vector<std::string_view>& fields, std::size_t index)
{
    // A row with too few columns gives empty text for the missing ones.
    if (index >= fields.size())
        return {};
    return QString::fromUtf8(fields[index].data(), qsizetype(fields[index].size()));
}

StationRow toRow(const std::vector<std::string_view>& fields)
{
    return {column(fields, 0), column(fields, 1), column(fields, 2), column(fields, 3),
            column(fields, 4), column(fields, 5), column(fields, 6)};
}

bool isStationRow(const std::vector<std::string_view>& fields)
{
    return fields.size() > kCallsignColumn && !fields[kCallsignColumn].empty();
}

} // namespace

std::unique_ptr<StationFile> StationFile::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    // Offsets are kept in 32 bits; no user file comes near 4 GiB.
    if (file.size() >= qint64(std::numeric_limits<std::uint32_t>::max()))
        return nullptr;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return nullptr;
    return fromBytes(std::move(bytes));
}

std::unique_ptr<StationFile> StationFile::fromBytes(QByteArray bytes)
{
    std::unique_ptr<StationFile> file(new StationFile);
    file->bytes_ = std::move(bytes);
    file->buildIndex();
    return file;
}

namespace {

std::uint32_t hashOf(std::string_view key)
{
    // FNV-1a: callsigns are a handful of bytes.
    std::uint32_t hash = 2166136261u;
    for (const char c : key) {
        hash ^= std::uint8_t(c);
        hash *= 16777619u;
    }
    return hash;
}

} // namespace

void StationFile::buildIndex()
{
    const std::string_view text(bytes_.constData(), std::size_t(bytes_.size()));
    // Rows of this file run at 50 to 80 bytes; keep the table at most half full.
    std::size_t capacity = 1024;
    // Doubling from 1024 keeps the capacity a power of two, which the masks in findSlot() and
    // grow() rely on. For example, 240000 bytes ask for 10000 slots and get 16384; at 50 bytes a
    // row that is 4800 rows, well under half.
    while (capacity < text.size() / 24)
        capacity *= 2;
    slots_.assign(capacity, Slot{});
    CsvReader reader(text);
    std::vector<std::string_view> fields;
    fields.reserve(kColumns);
    while (reader.next(fields, kCallsignColumn + 1)) {
        if (!isStationRow(fields))
            continue;
        const std::string_view key = fields[kCallsignColumn];
        // A quoted callsign lives in the reader's scratch space until the next row.
        const bool inText = key.data() >= text.data() && key.data() + key.size() <= text.data() + text.size();
        insert(key, !inText, std::uint32_t(reader.rowStart()));
    }
}

// The kQuotedKey bit in keyLength tells which store the offset refers to, and must be masked off
// before the rest is used as a length.
std::string_view StationFile::keyOf(const Slot& slot) const
{
    const std::size_t length = slot.keyLength & ~kQuotedKey;
    if (slot.keyLength & kQuotedKey)
        return std::string_view(quotedKeys_).substr(slot.keyOffset, length);
    return std::string_view(bytes_.constData() + slot.keyOffset, length);
}

// Gives the slot that holds the key, or else the free slot where it belongs; null only when there
// is no table. The loop has no bound of its own and ends because insert() keeps at least half the
// slots free.
const StationFile::Slot* StationFile::findSlot(std::string_view key) const
{
    if (slots_.empty())
        return nullptr;
    const std::uint32_t hash = hashOf(key);
    const std::size_t mask = slots_.size() - 1;
    // The mask wraps the probe around: with 1024 slots, the one after 1023 is 0.
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.row == 0)
            return &slot;
        if (slot.hash == hash && keyOf(slot) == key)
            return &slot;
    }
}

void StationFile::insert(std::string_view key, bool quoted, std::uint32_t row)
{
    // Growing comes before the search, because grow() replaces the array and would leave `found`
    // dangling.
    if ((count_ + 1) * 2 > slots_.size())
        grow();
    const Slot* found = findSlot(key);
    if (found->row != 0)
        return; // the first row of a callsign wins
    Slot& slot = slots_[std::size_t(found - slots_.data())];
    // Stored plus one, so that 0 can mark a free slot although the first row may start at byte 0;
    // find() subtracts it again. The size limit in load() keeps the sum within 32 bits.
    slot.row = row + 1;
    slot.hash = hashOf(key);
    slot.keyLength = std::uint32_t(key.size());
    if (quoted) {
        slot.keyOffset = std::uint32_t(quotedKeys_.size());
        slot.keyLength |= kQuotedKey;
        quotedKeys_.append(key);
    } else {
        slot.keyOffset = std::uint32_t(key.data() - bytes_.constData());
    }
    ++count_;
}

void StationFile::grow()
{
    std::vector<Slot> old(slots_.size() * 2, Slot{});
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    // Slots are placed anew by their stored hash, as the wider mask moves them: hash 1500 sits at
    // 476 among 1024 slots and at 1500 among 2048. The keys are distinct, so the first free slot
    // will do without comparing text.
    for (const Slot& slot : old) {
        if (slot.row == 0)
            continue;
        std::size_t i = slot.hash & mask;
        while (slots_[i].row != 0)
            i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

std::optional<StationRow> StationFile::find(const QString& callsign) const
{
    const QByteArray key = callsign.toUtf8();
    const Slot* slot = findSlot(std::string_view(key.constData(), std::size_t(key.size())));
    if (!slot || slot->row == 0)
        return std::nullopt;
    CsvReader reader(std::string_view(bytes_.constData(), std::size_t(bytes_.size())));
    reader.seek(slot->row - 1);
    std::vector<std::string_view> fields;
    if (!reader.next(fields, kColumns))
        return std::nullopt;
    return toRow(fields);
}

// Stops at the first match, so it agrees with insert() on which of several rows for a callsign
// counts.
std::optional<StationRow> StationFile::scan(std::string_view text, std::string_view callsign)
{
    CsvReader reader(text);
    std::vector<std::string_view> fields;
    while (reader.next(fields, kColumns)) {
        if (isStationRow(fields) && fields[kCallsignColumn] == callsign)
            return toRow(fields);
    }
    return std::nullopt;
}

} // namespace quokka
