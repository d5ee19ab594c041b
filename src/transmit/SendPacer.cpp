// SPDX-License-Identifier: GPL-3.0-or-later
#include "transmit/SendPacer.h"

#include <algorithm>

namespace quokka {

void SendPacer::taken(TimePoint now, long waiting)
{
    // A frame that was there keeps the schedule even when the thread woke late: the next sleep is
    // shorter, and a thread that always wakes a little late does not fall behind the device.
    TimePoint anchor = now;
    if (due_ && (waiting >= kSamplesPerFrame || now <= *due_ + kTolerance))
        anchor = *due_;
    else if (due_)
        anchor += kReserve;
    due_ = anchor + (catchingUp_ ? kFrame - kCatchUp : kFrame);

    const long spare = waiting - kSamplesPerFrame;
    windowLeast_ = windowFrames_ == 0 ? spare : std::min(windowLeast_, spare);
    if (++windowFrames_ == kWindowFrames) {
        catchingUp_ = windowLeast_ >= kSpareToCatchUp;
        windowFrames_ = 0;
    }
}

} // namespace quokka
