// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz max_len: 1048576
#include "monitor/MonitorRows.h"
#include "monitor/StartTimeText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cstddef>
#include <cstdint>

// A master's active.json: the body read as the feed poller reads it, then the Monitor rows built
// from it for every room, for the rooms of one country, and with either form of start time.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error == QJsonParseError::NoError && document.isArray()) {
        const quokka::RoomList directory{{QStringLiteral("TEST"), QStringLiteral("spain"), QStringLiteral("country")},
                                         {QStringLiteral("QUOKKA"), QStringLiteral("quokka"), QStringLiteral("local")}};
        for (const bool otherForm : {false, true}) {
            (void)quokka::monitorRows(document.array(), {QStringLiteral("all")}, directory, otherForm);
            (void)quokka::monitorRows(document.array(), {QStringLiteral("spain")}, directory, otherForm);
        }
    }
    const QString text = QString::fromUtf8(body);
    (void)quokka::StartTimeText::cut(text, false);
    (void)quokka::StartTimeText::cut(text, true);
    return 0;
}
