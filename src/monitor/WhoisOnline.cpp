// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitor/WhoisOnline.h"

#include <QJsonObject>
#include <optional>

namespace quokka {
namespace {

std::optional<QString> textMember(const QJsonObject& record, const char* name)
{
    const QJsonValue value = record.value(QLatin1String(name));
    if (value.isUndefined() || value.isNull() || value.isArray() || value.isObject())
        return std::nullopt;
    return value.isString() ? value.toString() : value.toVariant().toString();
}

} // namespace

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
        const std::optional<QString> device = textMember(record, "device");
        if (!device)
            break;
        if (!counts(*device))
            continue;
        const std::optional<QString> call = textMember(record, "Call");
        const std::optional<QString> stationRoom = textMember(record, "room");
        if (!call || !stationRoom)
            break;
        if (*stationRoom == room)
            result.listed.prepend(*call);
        result.online[*call] = *stationRoom;
    }
    return result;
}

} // namespace quokka
