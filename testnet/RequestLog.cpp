// SPDX-License-Identifier: GPL-3.0-or-later
#include "testnet/RequestLog.h"

#include <algorithm>

namespace quokka::testnet {

void RequestLog::append(const QString& path)
{
    std::lock_guard lock(mutex_);
    paths_.push_back(path);
}

std::vector<QString> RequestLog::all() const
{
    std::lock_guard lock(mutex_);
    return paths_;
}

std::size_t RequestLog::count(const QString& path) const
{
    std::lock_guard lock(mutex_);
    return std::size_t(std::count(paths_.begin(), paths_.end(), path));
}

} // namespace quokka::testnet
