// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/DelayTarget.h"

#include <algorithm>

namespace quokka {

DelayTarget::DelayTarget(Tuning tuning) : tuning_(tuning) {}

void DelayTarget::observe(double latenessMs)
{
    const float value = float(std::clamp(latenessMs, 0.0, tuning_.mostMs));
    if (count_ == kWindow)
        sumMs_ -= recent_[std::size_t(next_)];
    else
        ++count_;
    recent_[std::size_t(next_)] = value;
    sumMs_ += value;
    next_ = (next_ + 1) % kWindow;
    // The quantile is a partial sort of the window: once a second is plenty, and the first
    // frames of a link set it at once.
    if (++sinceRefresh_ >= 50 || count_ <= 50)
        refresh();
}

void DelayTarget::refresh()
{
    sinceRefresh_ = 0;
    std::array<float, kWindow> copy;
    std::copy_n(recent_.begin(), count_, copy.begin());
    const auto rank = std::size_t(std::min(double(count_ - 1), tuning_.quantile * double(count_)));
    std::nth_element(copy.begin(), copy.begin() + std::ptrdiff_t(rank), copy.begin() + count_);
    quantileMs_ = copy[rank];
}

void DelayTarget::tooLate(double currentMs, double byMs)
{
    const double wanted = currentMs + std::min(std::max(byMs, 0.0) + tuning_.marginMs, tuning_.lateStepMs);
    boostMs_ = std::clamp(wanted, boostMs_, tuning_.mostMs);
}

void DelayTarget::elapse(double ms)
{
    boostMs_ = std::max(0.0, boostMs_ - tuning_.decayMsPerS * ms / 1000.0);
}

double DelayTarget::targetMs() const
{
    // A quantile of a handful of frames says little: the first second of a link keeps the start value.
    double measured = quantileMs_ + tuning_.marginMs;
    if (count_ < kFirstSecond)
        measured = std::max(measured, tuning_.initialMs);
    return std::min(std::max(measured, boostMs_), tuning_.mostMs);
}

double DelayTarget::jitterMs() const
{
    return count_ == 0 ? 0.0 : sumMs_ / count_;
}

} // namespace quokka
