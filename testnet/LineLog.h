// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace quokka::testnet {

// The lines a TCP peer sent, in order, each with its own line end; written by the network thread,
// read and waited on by tests.
class LineLog {
public:
    using Predicate = std::function<bool(const std::vector<QByteArray>&)>;

    void append(QByteArray line);
    void clear();

    std::vector<QByteArray> all() const;
    std::size_t size() const;

    // Waits until the predicate holds over every line received so far.
    bool waitUntil(const Predicate& predicate, std::chrono::milliseconds timeout) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    std::vector<QByteArray> lines_;
};

} // namespace quokka::testnet
