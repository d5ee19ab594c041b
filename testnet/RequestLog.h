// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <mutex>
#include <vector>

namespace quokka::testnet {

// The paths of the HTTPS requests a server answered, in order; written by the network thread.
class RequestLog {
public:
    void append(const QString& path);
    std::vector<QString> all() const;
    std::size_t count(const QString& path) const;

private:
    mutable std::mutex mutex_;
    std::vector<QString> paths_;
};

} // namespace quokka::testnet
