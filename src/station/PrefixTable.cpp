// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/PrefixTable.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonValue>

namespace quokka {

// Finds the flag name of a callsign through records keyed by prefix. load() passes the file's
// bytes to fromJson(), which keeps the usable records; flagNo() then reads one field of the record
// that getFlagCode() picks.
PrefixTable PrefixTable::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return fromJson(file.readAll());
}

PrefixTable PrefixTable::fromJson(const QByteArray& json)
{
    PrefixTable table;
    const QJsonDocument document = QJsonDocument::fromJson(json);
    const QJsonObject root = document.object();
    for (auto it = root.constBegin(); it != root.constEnd(); ++it) {
        // Empty records are left out, so that a longer prefix without data does not hide a shorter
        // one that has some.
        if (it.value().isObject() && !it.value().toObject().isEmpty())
            table.records_.insert(it.key(), it.value().toObject());
    }
    return table;
}

QJsonObject PrefixTable::getFlagCode(const QString& callsign) const
{
    const QString upper = callsign.toUpper();
    // The longest prefix goes first, so the more specific record wins: DL1ABC is tried as DL1A,
    // DL1 and DL.
    for (const qsizetype length : {4, 3, 2}) {
        const auto it = records_.constFind(upper.left(length));
        if (it != records_.constEnd())
            return *it;
    }
    return {};
}

QString PrefixTable::flagNo(const QString& callsign) const
{
    const QJsonValue flag = getFlagCode(callsign).value(QStringLiteral("flag_no"));
    if (flag.isString())
        return flag.toString();
    if (flag.isDouble())
        return QString::number(flag.toInteger());
    return {};
}

} // namespace quokka
