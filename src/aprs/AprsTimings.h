// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>

namespace quokka {

// How patient the APRS-IS client is. The defaults are for the air; tests shorten them.
struct AprsTimings {
    // After a connection ends or cannot be made: the first pause before the next attempt, doubled
    // after each attempt that fails again, never longer than reconnectLongest. A connection that
    // stayed logged in for steadyConnection starts the count afresh.
    std::chrono::milliseconds reconnectFirst{std::chrono::seconds(5)};
    std::chrono::milliseconds reconnectLongest{std::chrono::minutes(5)};
    std::chrono::milliseconds steadyConnection{std::chrono::minutes(1)};
    // A line the server takes nothing of for this long ends the connection: the server stopped
    // reading, and every later line would wait behind it.
    std::chrono::milliseconds writeStall{std::chrono::minutes(1)};
    // Numbered messages (APRS 1.01 practice): a copy again after retryFirst, each pause twice the one
    // before, at most messageCopies copies in all; no acknowledgement by the end of the last pause
    // and the message has failed.
    std::chrono::milliseconds retryFirst{std::chrono::seconds(30)};
    int messageCopies = 5;
};

// The pauses between connection attempts: reconnectFirst, doubling up to reconnectLongest.
class AprsBackoff {
public:
    explicit AprsBackoff(const AprsTimings& timings) : first_(timings.reconnectFirst), longest_(timings.reconnectLongest) {}

    std::chrono::milliseconds next()
    {
        const std::chrono::milliseconds pause = next_;
        next_ = next_ >= longest_ / 2 ? longest_ : next_ * 2;
        return pause;
    }

    void reset() { next_ = first_; }

private:
    std::chrono::milliseconds first_;
    std::chrono::milliseconds longest_;
    std::chrono::milliseconds next_ = first_;
};

} // namespace quokka
