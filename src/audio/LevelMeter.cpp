// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/LevelMeter.h"

#include <cmath>

namespace quokka {

// Reduces a frame to its RMS, with 0 for an empty one.
int LevelMeter::rmsOf(std::span<const std::int16_t> samples)
{
    if (samples.empty())
        return 0;
    // Two samples of -32768 would already overflow a 32-bit sum.
    std::int64_t sumOfSquares = 0;
    for (const std::int16_t s : samples)
        sumOfSquares += std::int64_t(s) * s;
    return int(std::sqrt(double(sumOfSquares) / double(samples.size())));
}

} // namespace quokka
