// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <span>

namespace quokka {

// The level bar's value: written by the receive and capture threads for every
// frame, read by the GUI's timer. The value is the frame's RMS divided by 100; the bar shows
// 0-100, so it is full from an RMS of 10000 up.
class LevelMeter {
public:
    // The frame's root mean square, cut to a whole number (VOX compares it with its threshold).
    static int rmsOf(std::span<const std::int16_t> samples);
    static int levelOf(std::span<const std::int16_t> samples) { return rmsOf(samples) / 100; }

    void set(int level) { level_.store(level, std::memory_order_relaxed); }
    void setFrom(std::span<const std::int16_t> samples) { set(levelOf(samples)); }
    int value() const { return level_.load(std::memory_order_relaxed); }

private:
    std::atomic<int> level_{0};
};

} // namespace quokka
