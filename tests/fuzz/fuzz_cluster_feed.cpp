// SPDX-License-Identifier: GPL-3.0-or-later
#include "cluster/ClusterSpot.h"
#include "cluster/PublishedTime.h"

#include <cstddef>
#include <cstdint>

// The Corvane spot feed, read as the poller reads it, and each spot's time as the window shows it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::optional<QList<quokka::ClusterSpot>> spots =
        quokka::ClusterSpot::feedFromJson(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (spots) {
        for (const quokka::ClusterSpot& spot : *spots)
            (void)quokka::publishedText(spot.created_at);
    }
    // The time alone, on text no JSON parser had to accept first.
    (void)quokka::publishedText(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
