// SPDX-License-Identifier: GPL-3.0-or-later
#include "testnet/FeedJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

namespace quokka::testnet {

namespace {
// Writes the feed bodies as compact JSON: each public builder turns its vector into an array with
// one object per element, in the same order, and ends here. An empty vector gives "[]". No state
// is kept between calls, so a body shows just what the caller passed in.
QByteArray compact(const QJsonArray& array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}
} // namespace

QByteArray FeedJson::masters(const std::vector<MasterConfig>& masters)
{
    QJsonArray array;
    for (const auto& master : masters)
        array.append(QJsonObject{{"name", master.name}, {"master", master.address.toString()}});
    return compact(array);
}

QByteArray FeedJson::rooms(const std::vector<RoomInfo>& rooms)
{
    QJsonArray array;
    for (const auto& room : rooms)
        array.append(QJsonObject{{"room", room.room}, {"country", room.country}, {"type", room.type}});
    return compact(array);
}

QByteArray FeedJson::active(const std::vector<ActiveTransmission>& transmissions)
{
    QJsonArray array;
    for (const auto& tx : transmissions) {
        // The dmrid goes out as a JSON string, not a number, and the start time and elapsed time
        // share one field.
        array.append(QJsonObject{
            {"Call", tx.call},
            {"message", tx.message},
            {"room", tx.room},
            {"startPTT2", startPtt2(tx.startedUtc, tx.elapsed)},
            {"dmrid", QString::number(tx.dmrId)},
        });
    }
    return compact(array);
}

QByteArray FeedJson::whois(const std::vector<StationInfo>& stations)
{
    QJsonArray array;
    for (const auto& station : stations) {
        array.append(QJsonObject{
            {"Call", station.call},
            {"device", station.device},
            {"room", station.room},
            {"version", station.version},
        });
    }
    return compact(array);
}

// A start at 18:30 UTC on 1 May 2024 with 3725000 ms elapsed gives "Wed, 01 May 2024 18:30:00 GMT,
// 01:02:05".
QString FeedJson::startPtt2(const QDateTime& startedUtc, std::chrono::milliseconds elapsed)
{
    // Whole seconds only: 1999 ms counts as 1.
    const qint64 seconds = elapsed.count() / 1000;
    // The C locale keeps day and month names English whatever the system's language, and toUTC()
    // makes the fixed "GMT" true.
    const QString date = QLocale::c().toString(startedUtc.toUTC(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss"));
    return QStringLiteral("%1 GMT, %2:%3:%4")
        .arg(date)
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace quokka::testnet
