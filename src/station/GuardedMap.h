// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>
#include <mutex>
#include <optional>

namespace quokka {

// A map from callsign to what is known of it, written by the lookup thread and read by the GUI
// thread. The lock is held only while one entry is read or stored.
template <typename Value>
class GuardedMap {
public:
    std::optional<Value> find(const QString& key) const
    {
        std::lock_guard lock(mutex_);
        const auto it = entries_.constFind(key);
        if (it == entries_.constEnd())
            return std::nullopt;
        return *it;
    }

    // Stores the entry unless the key has one; gives the entry that is now stored.
    Value insertIfAbsent(const QString& key, const Value& value)
    {
        std::lock_guard lock(mutex_);
        const auto it = entries_.constFind(key);
        if (it != entries_.constEnd())
            return *it;
        entries_.insert(key, value);
        return value;
    }

    void insertOrAssign(const QString& key, const Value& value)
    {
        std::lock_guard lock(mutex_);
        entries_.insert(key, value);
    }

    qsizetype size() const
    {
        std::lock_guard lock(mutex_);
        return entries_.size();
    }

private:
    mutable std::mutex mutex_;
    QHash<QString, Value> entries_;
};

} // namespace quokka
