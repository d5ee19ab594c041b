// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/StationFile.h"

#include "station/CsvReader.h"

#include <QFile>
#include <limits>
#include <vector>

namespace quokka {
namespace {

constexpr std::size_t kCallsignColumn = 1;
constexpr std::size_t kColumns = 7;

QString column(const std::vector<std::string_view>& fields, std::size_t index)
{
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

void StationFile::buildIndex()
{
    const std::string_view text(bytes_.constData(), std::size_t(bytes_.size()));
    // Rows of this file run at about 80 bytes.
    firstRow_.reserve(text.size() / 64 + 16);
    CsvReader reader(text);
    std::vector<std::string_view> fields;
    fields.reserve(kColumns);
    while (reader.next(fields, kCallsignColumn + 1)) {
        if (!isStationRow(fields))
            continue;
        std::string_view key = fields[kCallsignColumn];
        // A quoted callsign lives in the reader's scratch space: keep a copy of its own.
        const bool insideText = key.data() >= text.data() && key.data() + key.size() <= text.data() + text.size();
        if (!insideText) {
            if (firstRow_.count(key))
                continue;
            key = unquotedKeys_.emplace_back(key);
        }
        firstRow_.try_emplace(key, std::uint32_t(reader.rowStart()));
    }
}

std::optional<StationRow> StationFile::find(const QString& callsign) const
{
    const QByteArray key = callsign.toUtf8();
    const auto it = firstRow_.find(std::string_view(key.constData(), std::size_t(key.size())));
    if (it == firstRow_.end())
        return std::nullopt;
    CsvReader reader(std::string_view(bytes_.constData(), std::size_t(bytes_.size())));
    reader.seek(it->second);
    std::vector<std::string_view> fields;
    if (!reader.next(fields, kColumns))
        return std::nullopt;
    return toRow(fields);
}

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
