// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/EventLoopProbe.h"

#include <algorithm>

namespace quokka {

// Measures how late a repeating timer fires, which shows how long the event loop was held up. Each
// tick compares the gap since the last one with the interval and counts the excess in a histogram,
// fine steps for short delays and coarse ones for long. Percentiles are read from those counts.
EventLoopProbe::EventLoopProbe(QObject* parent, int intervalMs) : QObject(parent), intervalMs_(intervalMs)
{
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(intervalMs_);
    connect(&timer_, &QTimer::timeout, this, &EventLoopProbe::onTick);
}

void EventLoopProbe::start()
{
    clock_.start();
    lastTickNs_ = 0;
    timer_.start();
}

void EventLoopProbe::stop() { timer_.stop(); }

void EventLoopProbe::reset()
{
    ticks_ = 0;
    longestNs_ = 0;
    fine_.fill(0);
    coarse_.fill(0);
    // The next gap is measured from here, so a stall before the reset is not counted after it.
    if (clock_.isValid())
        lastTickNs_ = clock_.nsecsElapsed();
}

void EventLoopProbe::onTick()
{
    const qint64 now = clock_.nsecsElapsed();
    // With a 10 ms interval, a gap of 27.34 ms is 17.34 ms late; an early tick counts as 0.
    const qint64 lateNs = std::max<qint64>(0, now - lastTickNs_ - qint64(intervalMs_) * 1'000'000);
    lastTickNs_ = now;
    ++ticks_;
    longestNs_ = std::max(longestNs_, lateNs);
    const qint64 tenthsOfMs = lateNs / 100'000;
    if (tenthsOfMs < fineBuckets)
        ++fine_[std::size_t(tenthsOfMs)];
    else
        ++coarse_[std::size_t(std::min<qint64>(lateNs / 10'000'000, coarseBuckets - 1))];
}

double EventLoopProbe::latenessPercentileMs(double share) const
{
    if (ticks_ == 0)
        return 0.0;
    const auto wanted = qint64(std::clamp(share, 0.0, 1.0) * double(ticks_));
    qint64 seen = 0;
    for (int i = 0; i < fineBuckets; ++i) {
        seen += fine_[std::size_t(i)];
        // The second test keeps a share of 0 from stopping at an empty first bucket. The answer is
        // the bucket's upper edge: index 173 gives 17.4 ms.
        if (seen >= wanted && seen > 0)
            return (i + 1) * 0.1;
    }
    for (int i = 0; i < coarseBuckets; ++i) {
        seen += coarse_[std::size_t(i)];
        if (seen >= wanted)
            return (i + 1) * 10.0;
    }
    return longestStallMs();
}

} // namespace quokka
