// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/PlayoutPacer.h"

namespace quokka {

void PlayoutPacer::restart()
{
    windowSum_ = 0;
    windowTurns_ = 0;
    haveReference_ = false;
}

int PlayoutPacer::turnWritten(long room)
{
    windowSum_ += room;
    if (++windowTurns_ < kWindowTurns)
        return 0;
    // A mean over the second: a device that hands samples over in periods reports its room in
    // steps, and a single reading says little.
    const double mean = double(windowSum_) / double(windowTurns_);
    windowSum_ = 0;
    windowTurns_ = 0;
    if (!haveReference_) {
        reference_ = mean;
        haveReference_ = true;
        return 0;
    }
    if (mean > reference_ + double(kToleranceSamples))
        return -kStepMs;
    if (mean < reference_ - double(kToleranceSamples))
        return kStepMs;
    return 0;
}

} // namespace quokka
