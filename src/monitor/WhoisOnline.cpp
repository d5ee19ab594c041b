// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitor/WhoisOnline.h"

#include "base/JsonText.h"

#include <QJsonObject>
#include <optional>

namespace quokka {

// Walks the station feed once and fills two results together, the calls in one room and the map
// from call to room.
bool WhoisOnline::counts(const QString& device)
{
    return device == QLatin1String("WINDOWS") || device == QLatin1String("ANDROID");
}

WhoisOnline WhoisOnline::read(const QJsonArray& whois, const QString& room)
{
    WhoisOnline result;
    for (const QJsonValue& value : whois) {
        if (!value.isObject())
            break;
        const QJsonObject record = value.toObject();
        const std::optional<QString> device = jsonTextMember(record, "device");
        if (!device)
            break;
        // Tested before call and room are read, so an uncounted device lacking them is skipped
        // instead of ending the reading.
        if (!counts(*device))
            continue;
        const std::optional<QString> call = jsonTextMember(record, "Call");
        const std::optional<QString> stationRoom = jsonTextMember(record, "room");
        if (!call || !stationRoom)
            break;
        if (*stationRoom == room)
            result.listed.prepend(*call);
        // A repeated call keeps its last record's room here, yet can stand twice in listed.
        result.online[*call] = *stationRoom;
    }
    return result;
}

} // namespace quokka
