// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitor/MonitorRows.h"

#include "rooms/CountryList.h"
#include "monitor/StartTimeText.h"
#include "base/JsonText.h"

#include <QJsonObject>
#include <optional>

namespace quokka {

// Turns the feed's JSON records into display rows in one pass. Each record is read in stages:
// start text and room, then the room filters, then call and message. So a record hidden by its
// room is skipped even if its call or message is missing, while an unusable start text ends the
// list even for a hidden room.
QList<MonitorRow> monitorRows(const QJsonArray& activeQsos, const QStringList& selectedCountries,
                              const RoomList& directory, bool otherStartForm)
{
    QList<MonitorRow> rows;
    for (const QJsonValue& value : activeQsos) {
        if (!value.isObject())
            break;
        const QJsonObject record = value.toObject();
        const std::optional<QString> start = jsonTextMember(record, "startPTT2");
        const std::optional<QString> time = start ? StartTimeText::cut(*start, otherStartForm) : std::nullopt;
        const std::optional<QString> room = jsonTextMember(record, "room");
        if (!time || !room)
            break;
        if (*room == QLatin1String("DEVTEST"))
            continue;
        if (selectedCountries.isEmpty())
            break;
        if (selectedCountries.first() != QLatin1String("all") && entriesForRoom(directory, selectedCountries, *room).isEmpty())
            continue;
        const std::optional<QString> call = jsonTextMember(record, "Call");
        const std::optional<QString> message = jsonTextMember(record, "message");
        if (!call || !message)
            break;
        // Prepending reverses the feed: records A, B, C come out as C, B, A.
        rows.prepend({*call, message->trimmed(), *room, *time});
    }
    return rows;
}

} // namespace quokka
