// SPDX-License-Identifier: GPL-3.0-or-later
#include "testnet/RequestLog.h"

#include <algorithm>

namespace quokka::testnet {

// Keeps request paths and targets in two parallel lists behind one mutex, so that one thread can
// append while others read. Readers get copies, which later appends do not change. Without a
// target, the path is stored in its place.
void RequestLog::append(const QString& path, const QString& target)
{
    std::lock_guard lock(mutex_);
    paths_.push_back(path);
    targets_.push_back(target.isEmpty() ? path : target);
}

std::vector<QString> RequestLog::all() const
{
    std::lock_guard lock(mutex_);
    return paths_;
}

std::vector<QString> RequestLog::targets() const
{
    std::lock_guard lock(mutex_);
    return targets_;
}

std::size_t RequestLog::count(const QString& path) const
{
    std::lock_guard lock(mutex_);
    return std::size_t(std::count(paths_.begin(), paths_.end(), path));
}

} // namespace quokka::testnet
