// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/EndBeep.h"

#include <array>
#include <cmath>
#include <numbers>

namespace quokka {

// Fills a static array on first use and gives each caller a view of that same storage.
std::span<const std::int16_t> EndBeep::samples()
{
    static const std::array<std::int16_t, kSamples> tone = [] {
        std::array<std::int16_t, kSamples> out{};
        const double amplitude = 32767.0 / 10.0;
        // The 960 samples hold exactly 72 periods, so the tone ends beside a zero crossing.
        for (int i = 0; i < kSamples; ++i)
            out[std::size_t(i)] = std::int16_t(std::lround(amplitude * std::sin(2.0 * std::numbers::pi * kFrequency * i / kSampleRate)));
        return out;
    }();
    return tone;
}

} // namespace quokka
