// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "station/PrefixTable.h"

#include <QImage>
#include <QString>

namespace quokka {

class AppPaths;

// Country flags by callsign prefix, and the placeholder picture FLAG/00.png, both from the
// read-only resources. Pictures are decoded here, on the lookup thread, never on the GUI thread.
class StationFlags {
public:
    explicit StationFlags(const AppPaths& paths);
    StationFlags(PrefixTable table, QString flagDir);

    // The flag of the callsign's country; a null image when the prefix or its picture is unknown.
    QImage flagFor(const QString& callsign) const;
    // getFlagImages: FLAG/<flag_no>.png, or a null image.
    QImage getFlagImages(const QString& flagNo) const;
    // getFlagNoQRZ: the picture shown for a station without one.
    QImage getFlagNoQRZ() const;

    const PrefixTable& prefixes() const { return table_; }

private:
    PrefixTable table_;
    QString flagDir_;
};

} // namespace quokka
