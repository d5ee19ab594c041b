// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/StationFlags.h"

#include "base/AppPaths.h"

#include <QDir>

namespace quokka {

// Turns a callsign into a flag picture in two steps: the prefix table gives a flag number, and
// that number names a PNG file in the flag folder.
StationFlags::StationFlags(const AppPaths& paths)
    : StationFlags(PrefixTable::load(paths.resourcePath(QStringLiteral("DATA/prefix.json"))),
                   paths.resourcePath(QStringLiteral("FLAG")))
{
}

StationFlags::StationFlags(PrefixTable table, QString flagDir) : table_(std::move(table)), flagDir_(std::move(flagDir))
{
}

QImage StationFlags::flagFor(const QString& callsign) const
{
    return getFlagImages(table_.flagNo(callsign));
}

QImage StationFlags::getFlagImages(const QString& flagNo) const
{
    // Without this test an unknown prefix would ask for a file called just ".png".
    if (flagNo.isEmpty())
        return {};
    return QImage(QDir(flagDir_).filePath(flagNo + QStringLiteral(".png")));
}

QImage StationFlags::getFlagNoQRZ() const
{
    return getFlagImages(QStringLiteral("00"));
}

} // namespace quokka
