// SPDX-License-Identifier: GPL-3.0-or-later
#include "testnet/DatagramLog.h"

namespace quokka::testnet {

// Shares a growing list between its writer and waiting readers under mutex_, with arrived_ waking
// the waiters after an append. Readers get copies, which stay as they are when the log grows or is
// cleared. Predicates run with the mutex held, so they must not call back into the log.
void DatagramLog::append(ReceivedDatagram datagram)
{
    {
        std::lock_guard lock(mutex_);
        datagrams_.push_back(std::move(datagram));
    }
    arrived_.notify_all();
}

void DatagramLog::clear()
{
    std::lock_guard lock(mutex_);
    datagrams_.clear();
}

std::vector<ReceivedDatagram> DatagramLog::all() const
{
    std::lock_guard lock(mutex_);
    return datagrams_;
}

std::size_t DatagramLog::size() const
{
    std::lock_guard lock(mutex_);
    return datagrams_.size();
}

std::optional<ReceivedDatagram> DatagramLog::waitFor(const Predicate& predicate, std::chrono::milliseconds timeout,
                                                     std::size_t from, std::size_t* index) const
{
    // One fixed deadline, so datagrams that do not match cannot stretch the wait.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::unique_lock lock(mutex_);
    std::size_t next = from;
    for (;;) {
        for (; next < datagrams_.size(); ++next) {
            if (predicate(datagrams_[next])) {
                if (index)
                    *index = next;
                return datagrams_[next];
            }
        }
        // A datagram that slips in just as time runs out is still tested, because next is then
        // below the size.
        if (arrived_.wait_until(lock, deadline) == std::cv_status::timeout && next >= datagrams_.size())
            return std::nullopt;
    }
}

bool DatagramLog::waitUntil(const std::function<bool(const std::vector<ReceivedDatagram>&)>& predicate,
                            std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, timeout, [&] { return predicate(datagrams_); });
}

} // namespace quokka::testnet
