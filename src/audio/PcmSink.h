// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace quokka {

// Where received voice goes: mono signed 16-bit samples at 8000 Hz.
class PcmSink {
public:
    virtual ~PcmSink() = default;

    // Blocks until the device has taken the samples; that is what paces playback. False on an
    // error the caller may want to know about (a brief underflow is not one).
    virtual bool write(std::span<const std::int16_t> samples) = 0;

    // How many times the device ran dry so far. After one, the reader re-primes its cushion.
    virtual std::uint64_t underflows() const = 0;

    // Samples a write could take now without waiting; none when the output cannot tell, and then
    // the turns are timed on the steady clock alone.
    virtual std::optional<long> room() const { return std::nullopt; }

    // Lets what was written reach the speaker, then stops the device.
    virtual void stop() = 0;
    // Stops the device at once, dropping what was not played yet: the listener has gone (a
    // disconnect, the window closing) and nobody should wait for the speaker. A sink that never
    // waits may keep this default.
    virtual void discard() { stop(); }
};

} // namespace quokka
