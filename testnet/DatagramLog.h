// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "testnet/ReceivedDatagram.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace quokka::testnet {

// Every datagram a master received, in order; written by the network thread, read by tests.
class DatagramLog {
public:
    using Predicate = std::function<bool(const ReceivedDatagram&)>;

    void append(ReceivedDatagram datagram);
    void clear();

    std::vector<ReceivedDatagram> all() const;
    std::size_t size() const;

    // The first datagram at index >= from that satisfies the predicate, waiting up to timeout for
    // it to arrive. *index (when given) receives its position, to continue a search after it.
    std::optional<ReceivedDatagram> waitFor(const Predicate& predicate, std::chrono::milliseconds timeout,
                                            std::size_t from = 0, std::size_t* index = nullptr) const;

    // Waits until the predicate holds over the whole log.
    bool waitUntil(const std::function<bool(const std::vector<ReceivedDatagram>&)>& predicate,
                   std::chrono::milliseconds timeout) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    std::vector<ReceivedDatagram> datagrams_;
};

} // namespace quokka::testnet
