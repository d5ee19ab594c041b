// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>

namespace quokka {

// Milliseconds on the monotonic clock. Every time-since test of the link (activity hold, keep-alive)
// uses it, so a daylight-saving change or a clock adjustment can neither fake nor hide a loss.
using Millis = std::int64_t;

inline Millis steadyNowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace quokka
