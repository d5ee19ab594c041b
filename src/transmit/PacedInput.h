// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/PcmSource.h"
#include "transmit/SendPacer.h"

namespace quokka {

// The time a capture loop reads from: the steady clock, or a test's.
class PacingClock {
public:
    virtual ~PacingClock() = default;
    virtual SendPacer::TimePoint now() = 0;
    virtual void sleepUntil(SendPacer::TimePoint when) = 0;

    // The steady clock and a real sleep.
    static PacingClock& system();
};

// A sound input read one frame every 20 ms on the clock (see SendPacer). An input that cannot
// tell how much it holds is read as it comes: its own blocking read paces it.
class PacedInput final : public PcmSource {
public:
    explicit PacedInput(PcmSource& input, PacingClock& clock = PacingClock::system()) : input_(input), clock_(clock) {}

    bool read(std::span<std::int16_t> samples) override;
    std::optional<long> available() const override { return input_.available(); }
    void stop() override { input_.stop(); }

private:
    PcmSource& input_;
    PacingClock& clock_;
    SendPacer pacer_;
};

} // namespace quokka
