// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "monitor/OnlineMap.h"

#include <QJsonArray>
#include <QString>
#include <QStringList>

namespace quokka {

// What one whois.json answer means for the online list and the alarms. Only the desktop and mobile
// clients count as stations ("WINDOWS", "ANDROID"); any other kind is neither listed nor online.
struct WhoisOnline {
    QStringList listed; // callsigns in `room`, top row first (the last record of the feed on top)
    OnlineMap online;   // every counted station; after a broken record, those before it

    // A record that lacks a member ends the reading: what was read before it stays.
    static WhoisOnline read(const QJsonArray& whois, const QString& room);
    static bool counts(const QString& device);
};

} // namespace quokka
