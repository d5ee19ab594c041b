// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>
#include <optional>

namespace quokka {

// An entry of qrzCache: what the station's QRZ page gave, so the page is fetched once a run.
struct QrzCacheEntry {
    QString url;                 // the picture's address; empty when the page had none
    std::optional<QImage> image; // set once a download was tried: the picture, or a null image
                                 // when the bytes were no picture
};

} // namespace quokka
