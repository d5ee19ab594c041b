// SPDX-License-Identifier: GPL-3.0-or-later
#include "cluster/ClusterSpot.h"

#include <QJsonObject>
#include <QVariant>

namespace quokka {
namespace {

// Turns one JSON feed record into a ClusterSpot. A table pairs each JSON key with the struct
// member it fills, and one loop reads them all through a helper that yields text or nothing.
std::optional<QString> member(const QJsonObject& object, const char* name)
{
    const QJsonValue value = object.value(QLatin1String(name));
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
    case QJsonValue::Bool:
        // Goes through QVariant because QJsonValue::toString() gives an empty string for anything
        // that is not a string; here true becomes "true" and 145 becomes "145".
        return value.toVariant().toString();
    default:
        return std::nullopt; // missing, null, or a structure
    }
}

} // namespace

std::optional<ClusterSpot> ClusterSpot::fromJson(const QJsonValue& record)
{
    if (!record.isObject())
        return std::nullopt;
    const QJsonObject object = record.toObject();
    ClusterSpot spot;
    struct Field {
        const char* name;
        QString ClusterSpot::*value;
    };
    static constexpr Field kFields[] = {
        {"callsign", &ClusterSpot::callsign},   {"actividad", &ClusterSpot::activityText},
        {"fecha", &ClusterSpot::spotDate},         {"lugar", &ClusterSpot::roomOrTalkgroup},
        {"tipo_lugar", &ClusterSpot::platformName}, {"created_at", &ClusterSpot::createdAtUtc},
    };
    for (const Field& field : kFields) {
        std::optional<QString> text = member(object, field.name);
        // An empty string counts as present; only a missing or unusable member rejects the whole
        // record.
        if (!text)
            return std::nullopt;
        spot.*field.value = std::move(*text);
    }
    spot.activityText = spot.activityText.trimmed();
    return spot;
}

} // namespace quokka
