// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace quokka {

// One contact of the table `log`, as stored. `id` is 0 for a record not stored yet.
struct LogRecord {
    qint64 id = 0;
    QString callsign;
    QString name;
    QString date;      // DD/MM/YYYY, UTC
    QString time;      // HH:MM, UTC
    QString band;
    QString comment;
    QString frequencyMhz; // MHz as text; the column keeps its historic spelling

    bool operator==(const LogRecord&) const = default;
};

} // namespace quokka
