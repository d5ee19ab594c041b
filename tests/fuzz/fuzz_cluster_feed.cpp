// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz max_len: 1048576
#include "cluster/ClusterSpot.h"
#include "cluster/PublishedTime.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cstddef>
#include <cstdint>

// The Corvane spot feed: the body read as the feed poller reads it, every record as the spot feed
// takes it, and each spot's time as the window shows it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error == QJsonParseError::NoError && document.isArray()) {
        for (const QJsonValue& record : document.array()) {
            if (const std::optional<quokka::ClusterSpot> spot = quokka::ClusterSpot::fromJson(record))
                (void)quokka::publishedText(spot->createdAtUtc);
        }
    }
    // The time alone, on text no JSON parser had to accept first.
    (void)quokka::publishedText(QString::fromUtf8(body));
    return 0;
}
