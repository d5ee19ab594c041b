// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz max_len: 1048576
#include "station/CsvReader.h"
#include "station/StationFile.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace {

bool sameRow(const std::optional<quokka::StationRow>& a, const std::optional<quokka::StationRow>& b)
{
    if (!a || !b)
        return !a && !b;
    return a->id == b->id && a->callsign == b->callsign && a->firstName == b->firstName
        && a->lastName == b->lastName && a->city == b->city && a->state == b->state && a->country == b->country;
}

} // namespace

// The RadioID user file: indexed as the lookup thread indexes it, then every callsign in it (up to a
// few dozen) looked up; the index must answer what a scan from the top answers.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::unique_ptr<quokka::StationFile> file = quokka::StationFile::fromBytes(bytes);
    const std::string_view text(bytes.constData(), std::size_t(bytes.size()));
    quokka::CsvReader reader(text);
    std::vector<std::string_view> fields;
    for (int rows = 0; rows < 32 && reader.next(fields); ++rows) {
        if (fields.size() < 2 || fields[1].empty())
            continue;
        const QString callsign = QString::fromUtf8(fields[1].data(), qsizetype(fields[1].size()));
        const QByteArray key = callsign.toUtf8();
        if (std::string_view(key.constData(), std::size_t(key.size())) != fields[1])
            continue; // not UTF-8: no callsign typed in the client can name it
        if (!sameRow(file->find(callsign), quokka::StationFile::scan(text, fields[1])))
            __builtin_trap();
    }
    (void)file->find(QStringLiteral("EA1ABC"));
    return 0;
}
