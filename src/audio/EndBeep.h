// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>

namespace quokka {

// The end-of-transmission beep: 600 Hz for 0.12 s (960 samples at 8000 Hz) at one tenth of full
// scale, computed once.
class EndBeep {
public:
    static constexpr int kSampleRate = 8000;
    static constexpr int kFrequency = 600;
    static constexpr int kSamples = 960;

    static std::span<const std::int16_t> samples();
};

} // namespace quokka
