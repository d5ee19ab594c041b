// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <chrono>

namespace quokka {

// How long to wait before the next try at opening a sound input that went away: `first`, then
// twice as long after every failed try, never more than `most`. A device that comes back soon
// (a USB adapter plugged in again) is found soon; one that stays away costs a try every `most`.
class RetryDelay {
public:
    RetryDelay(std::chrono::milliseconds first, std::chrono::milliseconds most) : next_(first), most_(most) {}

    std::chrono::milliseconds next()
    {
        const auto now = next_;
        next_ = std::min(next_ * 2, most_);
        return now;
    }

private:
    std::chrono::milliseconds next_;
    std::chrono::milliseconds most_;
};

} // namespace quokka
