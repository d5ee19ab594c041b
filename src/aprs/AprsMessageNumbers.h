// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quokka {

// The numbers of the numbered messages this client sends, one after the other from 1. A message
// number has at most five characters, so after 99999 the count starts again at 1.
class AprsMessageNumbers {
public:
    static constexpr int kLast = 99999;

    explicit AprsMessageNumbers(int next = 1) : next_(next >= 1 && next <= kLast ? next : 1) {}

    // The number the next numbered message will carry.
    int peek() const { return next_; }

    int take()
    {
        const int number = next_;
        next_ = next_ == kLast ? 1 : next_ + 1;
        return number;
    }

private:
    int next_;
};

} // namespace quokka
