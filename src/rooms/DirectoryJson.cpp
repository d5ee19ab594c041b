// SPDX-License-Identifier: GPL-3.0-or-later
#include "rooms/DirectoryJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace quokka {
namespace {

// Turns reply bodies into lists of entries and keeps a failed parse apart from an empty result.
// Malformed JSON or a top level that is no array gives nullopt, which both parsers pass on, while
// "[]" gives an empty list. Unusable elements are dropped one by one, so the rest still load.
std::optional<QJsonArray> arrayOf(const QByteArray& body)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    return document.array();
}

// A member that is not text counts as missing.
QString text(const QJsonObject& object, QLatin1String key)
{
    return object.value(key).toString();
}

} // namespace

std::optional<MasterList> parseMasterList(const QByteArray& body)
{
    const std::optional<QJsonArray> array = arrayOf(body);
    if (!array)
        return std::nullopt;
    MasterList masters;
    for (const QJsonValue& element : *array) {
        // An element that is no object, such as 5, becomes an empty object here; its texts are
        // then empty and the check below drops it.
        const QJsonObject object = element.toObject();
        MasterEntry entry{text(object, QLatin1String("name")), text(object, QLatin1String("master"))};
        if (!entry.name.isEmpty() && !entry.master.trimmed().isEmpty())
            masters << entry;
    }
    return masters;
}

std::optional<RoomList> parseRoomList(const QByteArray& body)
{
    const std::optional<QJsonArray> array = arrayOf(body);
    if (!array)
        return std::nullopt;
    RoomList rooms;
    for (const QJsonValue& element : *array) {
        const QJsonObject object = element.toObject();
        // Only the country is lower-cased, the form entriesForRoom expects; countryList raises it
        // again for display.
        RoomEntry entry{text(object, QLatin1String("room")), text(object, QLatin1String("country")).toLower(),
                        text(object, QLatin1String("type"))};
        // Only the room name is required; a missing country or type stays as empty text.
        if (!entry.room.trimmed().isEmpty())
            rooms << entry;
    }
    return rooms;
}

} // namespace quokka
