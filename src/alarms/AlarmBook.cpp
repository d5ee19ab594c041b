// SPDX-License-Identifier: GPL-3.0-or-later
#include "alarms/AlarmBook.h"

#include <QTimeZone>

namespace quokka {
namespace {

const QString kOn = QStringLiteral("on");
const QString kOff = QStringLiteral("off");

} // namespace

void AlarmBook::rebuild(const QStringList& callsigns)
{
    std::map<QString, AlarmRecord> fresh;
    for (const QString& call : callsigns)
        fresh.try_emplace(call);
    const std::lock_guard lock(mutex_);
    alarms_callsign_ = std::move(fresh);
}

QStringList AlarmBook::watched() const
{
    const std::lock_guard lock(mutex_);
    QStringList calls;
    calls.reserve(qsizetype(alarms_callsign_.size()));
    for (const auto& [call, record] : alarms_callsign_)
        calls.append(call);
    return calls;
}

std::map<QString, AlarmRecord> AlarmBook::records() const
{
    const std::lock_guard lock(mutex_);
    return alarms_callsign_;
}

std::vector<AlarmLogEntry> AlarmBook::log() const
{
    const std::lock_guard lock(mutex_);
    return alarms_log_;
}

std::optional<QString> AlarmBook::evaluate(const OnlineMap& online, const QDateTime& now)
{
    const QString stamp = timeText(now);
    std::vector<AlarmLogEntry> snapshot;
    {
        const std::lock_guard lock(mutex_);
        for (auto& [call, record] : alarms_callsign_) {
            const auto found = online.find(call);
            if (record.estado == kOff && found != online.end()) {
                record.estado = kOn;
                record.time = stamp;
                record.alerta = true;
                record.room = found->second;
            } else if (record.estado == kOn && found == online.end()) {
                record.estado = kOff;
                record.time = stamp;
                record.alerta = true;
                record.room.clear();
            }
        }
        bool appended = false;
        for (auto& [call, record] : alarms_callsign_) {
            if (!record.alerta)
                continue;
            alarms_log_.push_back({call, record.estado, record.room, record.time});
            record.alerta = false;
            appended = true;
        }
        if (!appended)
            return std::nullopt;
        snapshot = alarms_log_;
    }
    return logText(snapshot);
}

QString AlarmBook::logText(const std::vector<AlarmLogEntry>& log)
{
    QString text;
    for (auto entry = log.rbegin(); entry != log.rend(); ++entry) {
        text += entry->callsign + QLatin1Char('\t') + entry->estado + QLatin1Char('\t') + entry->time
            + QLatin1Char('\t') + entry->room + QLatin1Char('\n');
    }
    return text;
}

QString AlarmBook::timeText(const QDateTime& now)
{
    return now.toTimeZone(QTimeZone::utc()).toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

} // namespace quokka
