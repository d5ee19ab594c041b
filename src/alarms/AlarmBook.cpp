// SPDX-License-Identifier: GPL-3.0-or-later
#include "alarms/AlarmBook.h"

#include <QTimeZone>

namespace quokka {
namespace {

// Turns successive online maps into a log of on and off changes for the watched callsigns. A
// rebuild replaces the records but keeps the log; an evaluation updates the records, appends the
// changes and returns the whole log as text if there were any. One mutex covers records and log,
// and the readers return copies, so callers hold no references into guarded data.
const QString kOn = QStringLiteral("on");
const QString kOff = QStringLiteral("off");

} // namespace

void AlarmBook::rebuild(const QStringList& callsigns)
{
    std::map<QString, AlarmRecord> fresh;
    for (const QString& call : callsigns)
        fresh.try_emplace(call);
    const std::lock_guard lock(mutex_);
    // Every record starts again as off, so a callsign that is still online at the next evaluation
    // is logged as on once more, even if it was watched before.
    watchedRecords_ = std::move(fresh);
}

QStringList AlarmBook::watched() const
{
    const std::lock_guard lock(mutex_);
    QStringList calls;
    calls.reserve(qsizetype(watchedRecords_.size()));
    for (const auto& [call, record] : watchedRecords_)
        calls.append(call);
    return calls;
}

std::map<QString, AlarmRecord> AlarmBook::records() const
{
    const std::lock_guard lock(mutex_);
    return watchedRecords_;
}

std::vector<AlarmLogEntry> AlarmBook::log() const
{
    const std::lock_guard lock(mutex_);
    return alarmLog_;
}

std::optional<QString> AlarmBook::evaluate(const OnlineMap& online, const QDateTime& now)
{
    const QString stamp = timeText(now);
    std::vector<AlarmLogEntry> snapshot;
    {
        const std::lock_guard lock(mutex_);
        for (auto& [call, record] : watchedRecords_) {
            const auto found = online.find(call);
            // A callsign that stays online but moves to another room matches neither branch, so
            // its record keeps the room where it came online.
            if (record.onlineState == kOff && found != online.end()) {
                record.onlineState = kOn;
                record.time = stamp;
                record.unlogged = true;
                record.room = found->second;
            } else if (record.onlineState == kOn && found == online.end()) {
                record.onlineState = kOff;
                record.time = stamp;
                record.unlogged = true;
                record.room.clear();
            }
        }
        bool appended = false;
        for (auto& [call, record] : watchedRecords_) {
            if (!record.unlogged)
                continue;
            alarmLog_.push_back({call, record.onlineState, record.room, record.time});
            record.unlogged = false;
            appended = true;
        }
        if (!appended)
            return std::nullopt;
        // The copy lets the text, which grows with the log, be built after the lock is released.
        snapshot = alarmLog_;
    }
    return logText(snapshot);
}

QString AlarmBook::logText(const std::vector<AlarmLogEntry>& log)
{
    QString text;
    for (auto entry = log.rbegin(); entry != log.rend(); ++entry) {
        text += entry->callsign + QLatin1Char('\t') + entry->onlineState + QLatin1Char('\t') + entry->time
            + QLatin1Char('\t') + entry->room + QLatin1Char('\n');
    }
    return text;
}

QString AlarmBook::timeText(const QDateTime& now)
{
    return now.toTimeZone(QTimeZone::utc()).toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

} // namespace quokka
