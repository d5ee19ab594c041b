// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "aprs/AprsFields.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <optional>

namespace quokka {

// The position beacon: when one is due and what it says. Pure apart from the time of the last
// attempt; `now` is seconds since the epoch.
class Beacon {
public:
    Beacon(QString callsign, QString qrzBase);

    // The clock's trigger: more than `interval` seconds since the last attempt. The last attempt
    // starts at 0, so the first tick after start-up is due. An interval that is not a whole number
    // of seconds above 0 never is.
    bool due(qint64 now, const QString& interval) const;

    // Records the attempt first, so that a refused one waits a whole interval too,
    // then gives the report line, or nothing when the position or the SSID cannot be used (SSID 1 to
    // 15, coordinates within range).
    std::optional<QByteArray> attempt(qint64 now, const AprsFields& fields);

    // tick: due → attempt.
    std::optional<QByteArray> step(qint64 now, const AprsFields& fields);

    qint64 lastAttempt() const { return lastAttempt_.load(); }

    // The SSID field as a whole number 0..15, or nothing.
    static std::optional<int> readSsid(const QString& text);

private:
    QString callsign_;
    QString qrzBase_;
    std::atomic<qint64> lastAttempt_{0};
};

} // namespace quokka
