// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonValue>
#include <QString>
#include <optional>

namespace quokka {

// One spot of the Corvane feed: a list row's six values, in the row's order.
struct ClusterSpot {
    QString callsign;
    QString activityText; // trimmed
    QString spotDate;
    QString roomOrTalkgroup;
    QString platformName;
    QString createdAtUtc;

    // A feed record; nothing when it is no object or lacks one of the six members. Members that
    // are numbers or booleans are taken as their text.
    static std::optional<ClusterSpot> fromJson(const QJsonValue& record);

    bool operator==(const ClusterSpot&) const = default;
};

} // namespace quokka
