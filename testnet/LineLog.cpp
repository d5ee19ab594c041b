// SPDX-License-Identifier: GPL-3.0-or-later
#include "testnet/LineLog.h"

namespace quokka::testnet {

// Shares a growing list of lines between threads, with one mutex around every access. append()
// wakes all waiters, and waitUntil() tests its predicate again each time.
void LineLog::append(QByteArray line)
{
    {
        std::lock_guard lock(mutex_);
        lines_.push_back(std::move(line));
    }
    arrived_.notify_all();
}

void LineLog::clear()
{
    std::lock_guard lock(mutex_);
    lines_.clear();
}

std::vector<QByteArray> LineLog::all() const
{
    std::lock_guard lock(mutex_);
    return lines_;
}

std::size_t LineLog::size() const
{
    std::lock_guard lock(mutex_);
    return lines_.size();
}

bool LineLog::waitUntil(const Predicate& predicate, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    // The predicate runs with the mutex held, so it must not call back into this log.
    return arrived_.wait_for(lock, timeout, [&] { return predicate(lines_); });
}

} // namespace quokka::testnet
