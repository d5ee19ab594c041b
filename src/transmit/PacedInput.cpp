// SPDX-License-Identifier: GPL-3.0-or-later
#include "transmit/PacedInput.h"

#include <thread>

namespace quokka {
namespace {

// Reads frames on a schedule: sleep until the pacer's due time, read, then report the take so the
// next due time is set.
class SteadyClock final : public PacingClock {
public:
    SendPacer::TimePoint now() override { return SendPacer::Clock::now(); }
    void sleepUntil(SendPacer::TimePoint when) override { std::this_thread::sleep_until(when); }
};

} // namespace

PacingClock& PacingClock::system()
{
    static SteadyClock clock;
    return clock;
}

bool PacedInput::read(std::span<std::int16_t> samples)
{
    if (const auto due = pacer_.due())
        clock_.sleepUntil(*due);
    // Asked before the read, because the pacer's count includes the frame about to be taken.
    const std::optional<long> waiting = input_.available();
    if (!input_.read(samples))
        return false;
    if (waiting)
        pacer_.taken(clock_.now(), *waiting);
    return true;
}

} // namespace quokka
