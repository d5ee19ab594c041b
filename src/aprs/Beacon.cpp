// SPDX-License-Identifier: GPL-3.0-or-later
#include "aprs/Beacon.h"

#include "aprs/AprsPosition.h"

#include <QDateTime>
#include <QTimeZone>

namespace quokka {

// Turns the settings' text fields into a position report once the interval has passed. step() asks
// due() and then calls attempt(), which stores the time before it checks anything and builds the
// line through AprsPosition. attempt() can also be called alone, and it restarts the interval just
// the same.
Beacon::Beacon(QString callsign, QString qrzBase) : callsign_(std::move(callsign)), qrzBase_(std::move(qrzBase)) {}

bool Beacon::due(qint64 now, const QString& interval) const
{
    bool ok = false;
    const qint64 seconds = interval.trimmed().toLongLong(&ok);
    // Strictly more than the interval: with 60 seconds and a last attempt at 1000, 1060 is not yet
    // due and 1061 is.
    return ok && seconds > 0 && now - lastAttempt_.load() > seconds;
}

std::optional<int> Beacon::readSsid(const QString& text)
{
    bool ok = false;
    const int ssid = text.trimmed().toInt(&ok);
    if (!ok || ssid < 0 || ssid > 15)
        return std::nullopt;
    return ssid;
}

std::optional<QByteArray> Beacon::attempt(qint64 now, const AprsFields& fields)
{
    lastAttempt_.store(now);

    bool latOk = false;
    bool lonOk = false;
    const double lat = fields.latitude.trimmed().toDouble(&latOk);
    const double lon = fields.longitude.trimmed().toDouble(&lonOk);
    const std::optional<int> ssid = readSsid(fields.ssid);
    // readSsid() lets 0 through, but a report needs at least 1.
    if (!latOk || !lonOk || !ssid || *ssid < 1)
        return std::nullopt;
    if (!AprsPosition::isValidLatitude(lat) || !AprsPosition::isValidLongitude(lon))
        return std::nullopt;
    return AprsPosition::reportLine(callsign_, *ssid, lat, lon, QDateTime::fromSecsSinceEpoch(now, QTimeZone::utc()),
                                    qrzBase_);
}

std::optional<QByteArray> Beacon::step(qint64 now, const AprsFields& fields)
{
    if (!due(now, fields.interval))
        return std::nullopt;
    return attempt(now, fields);
}

} // namespace quokka
