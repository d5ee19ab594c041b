// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <mutex>
#include <vector>

namespace quokka::testnet {

// The paths of the HTTPS requests a server answered, in order, and their request targets exactly
// as sent (percent-encoding and query included); written by the network thread.
class RequestLog {
public:
    void append(const QString& path, const QString& target = QString());
    std::vector<QString> all() const;
    std::vector<QString> targets() const;
    std::size_t count(const QString& path) const;

private:
    mutable std::mutex mutex_;
    std::vector<QString> paths_;
    std::vector<QString> targets_;
};

} // namespace quokka::testnet
