// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "monitor/OnlineMap.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace quokka {

// One watched callsign as the last evaluation saw it.
struct AlarmRecord {
    QString onlineState = QStringLiteral("off"); // "on" or "off"
    QString time;                           // UTC of the last change, "dd/MM/yyyy HH:mm"; empty before any
    bool unlogged = false;                    // a change not yet in the log
    QString room;                           // where it came online; empty while "off"

    bool operator==(const AlarmRecord&) const = default;
};

// One line of the alarm log: the record as it was at the change.
struct AlarmLogEntry {
    QString callsign;
    QString onlineState;
    QString room;
    QString time;

    bool operator==(const AlarmLogEntry&) const = default;
};

// The watched callsigns and the alarm log behind one lock: the list
// is rebuilt from the dialog and from a configuration reload while the online poll evaluates it.
// The log lives for the whole run and is never cleared.
class AlarmBook {
public:
    // One fresh record per distinct callsign; the log stays.
    void rebuild(const QStringList& callsigns);

    // The watched callsigns, distinct, in the book's order (the order stored in config.ini).
    QStringList watched() const;
    std::map<QString, AlarmRecord> records() const;
    std::vector<AlarmLogEntry> log() const;

    // Compares the watched callsigns (case-sensitive) with one poll's online map. When that
    // added entries to the log, returns the whole log's text, newest entry first; otherwise none.
    std::optional<QString> evaluate(const OnlineMap& online, const QDateTime& now);

    // "callsign\tonlineState\ttime\troom\n" per entry, newest first.
    static QString logText(const std::vector<AlarmLogEntry>& log);
    static QString timeText(const QDateTime& now);

private:
    mutable std::mutex mutex_;
    std::map<QString, AlarmRecord> watchedRecords_;
    std::vector<AlarmLogEntry> alarmLog_; // entry n is running number n + 1
};

} // namespace quokka
