// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace quokka {

// Where captured voice comes from: mono signed 16-bit samples at 8000 Hz.
class PcmSource {
public:
    virtual ~PcmSource() = default;

    // Blocks until the device has delivered every sample asked for; that is what paces capture.
    // An overflow is not an error: the samples lost to it are simply missing. False on a real error.
    virtual bool read(std::span<std::int16_t> samples) = 0;

    // Samples that a read could take now without waiting; none when the input cannot tell, and
    // then its blocking read is all that paces capture.
    virtual std::optional<long> available() const { return std::nullopt; }

    virtual void stop() = 0;
};

} // namespace quokka
