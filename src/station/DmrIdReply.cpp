// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/DmrIdReply.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace quokka {

// Parses the body and collects the ids. A body that does not parse becomes an empty object, whose
// missing `count` reads as 0 and ends the call early; ids that are neither number nor string are
// skipped.
QStringList DmrIdReply::ids(const QByteArray& json)
{
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    if (root.value(QStringLiteral("count")).toDouble() <= 0)
        return {};
    QStringList ids;
    for (const QJsonValue& result : root.value(QStringLiteral("results")).toArray()) {
        const QJsonValue id = result.toObject().value(QStringLiteral("id"));
        if (id.isDouble())
            ids << QString::number(id.toInteger());
        else if (id.isString())
            ids << id.toString();
    }
    return ids;
}

} // namespace quokka
