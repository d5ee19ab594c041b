// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

namespace quokka {

// The spot form posted to the Corvane service, its six fields in the order they are sent.
struct SpotForm {
    QString date;       // dd/mm/yyyy, as the date picker shows it
    QString time;       // HH:MM
    QString roomOrTalkgroup;      // Room/TG, upper case
    QString platformName; // Platform as typed
    QString activityText;  // Comments, trimmed
    QString callsign;   // own callsign, upper case

    // The form from the publishing window's fields.
    static SpotForm fromFields(QDate date, int hour, int minute, const QString& platform, const QString& room,
                               const QString& comments, const QString& callsign);

    // The body as an HTML form: name=value pairs joined by '&' in the order above, UTF-8, blanks
    // as '+', everything but letters, digits and "-._~" percent-encoded.
    QByteArray encoded() const;

    bool operator==(const SpotForm&) const = default;
};

} // namespace quokka
