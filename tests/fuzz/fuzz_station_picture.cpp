// SPDX-License-Identifier: GPL-3.0-or-later
// A station picture as downloaded from the address on the station's page: decoded by whatever
// format the bytes claim (PNG, JPEG, GIF, BMP, ICO, XPM ...), scaled for the panel, and encoded
// as the PNG the picture cache keeps.
// Fuzz max_len: 262144
#include "station/StationPictures.h"

#include <QBuffer>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QImage scaled = quokka::StationPictures::scaledForPanel(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (scaled.isNull())
        return 0;
    if (scaled.width() != quokka::StationPictures::kSide || scaled.height() != quokka::StationPictures::kSide)
        __builtin_trap();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!scaled.save(&buffer, "PNG"))
        __builtin_trap();
    return 0;
}
