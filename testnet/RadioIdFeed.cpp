// SPDX-License-Identifier: GPL-3.0-or-later
#include "testnet/RadioIdFeed.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace quokka::testnet {
namespace {

// Turns a list of registrations into two response bodies: compact JSON with the entries of one
// callsign, and a CSV table of them all. Both walk the list in its given order and keep no state.
// Text columns of the CSV go through a quoting helper, while the JSON leaves escaping to Qt.
QByteArray csvField(const QString& text)
{
    QByteArray field = text.toUtf8();
    // Inner quotes are doubled before the whole field is wrapped, so 5" mast becomes "5"" mast".
    if (field.contains(',') || field.contains('"') || field.contains('\n') || field.contains('\r'))
        field = '"' + field.replace("\"", "\"\"") + '"';
    return field;
}

} // namespace

QByteArray RadioIdFeed::dmrUsers(const std::vector<RadioIdUser>& users, const QString& call)
{
    QJsonArray results;
    for (const RadioIdUser& user : users) {
        // The match is case-sensitive and does not end the search, so a callsign with two ids
        // yields two results.
        if (user.call != call)
            continue;
        // QJsonValue has no constructor for quint32; the cast selects the 64-bit one, which holds
        // every id exactly.
        results.append(QJsonObject{{QStringLiteral("id"), qint64(user.id)},
                                   {QStringLiteral("callsign"), user.call},
                                   {QStringLiteral("fname"), user.firstName},
                                   {QStringLiteral("surname"), user.lastName},
                                   {QStringLiteral("city"), user.city},
                                   {QStringLiteral("state"), user.state},
                                   {QStringLiteral("country"), user.country}});
    }
    const QJsonObject root{{QStringLiteral("count"), results.size()}, {QStringLiteral("results"), results}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

QByteArray RadioIdFeed::userCsv(const std::vector<RadioIdUser>& users)
{
    QByteArray csv = "RADIO_ID,CALLSIGN,FIRST_NAME,LAST_NAME,CITY,STATE,COUNTRY\n";
    for (const RadioIdUser& user : users) {
        csv += QByteArray::number(user.id) + ',' + csvField(user.call) + ',' + csvField(user.firstName) + ',' +
               csvField(user.lastName) + ',' + csvField(user.city) + ',' + csvField(user.state) + ',' +
               csvField(user.country) + '\n';
    }
    return csv;
}

} // namespace quokka::testnet
