// SPDX-License-Identifier: GPL-3.0-or-later
#include "testnet/ImpairedLink.h"

namespace quokka::testnet {

// Holds deliveries back until their release time and runs them in that order. pass() asks the
// model for release times and queues one delivery per copy; releaseDue() runs what is due and
// armTimer() sets the single-shot timer for the earliest one left.
ImpairedLink::ImpairedLink(QObject* parent) : QObject(parent), timer_(this)
{
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &ImpairedLink::releaseDue);
}

void ImpairedLink::setImpairment(const ImpairmentSettings& settings, quint64 seed)
{
    if (settings.isNone())
        model_.reset();
    else
        model_.emplace(settings, seed);
    started_ = Clock::now();
}

void ImpairedLink::pass(std::function<void()> deliver)
{
    // Once the queue has drained, an unimpaired link delivers in the caller's stack as before.
    if (!model_ && waiting_.empty()) {
        deliver();
        return;
    }
    const auto now = Clock::now();
    if (!model_) {
        // The model is gone but older deliveries still wait, so this one queues behind the last of
        // them instead of overtaking.
        waiting_.emplace(std::max(now, std::prev(waiting_.end())->first), std::move(deliver));
    } else {
        const auto since = std::chrono::duration_cast<ImpairmentModel::Time>(now - started_);
        // A lost datagram yields no times and is never queued; a duplicated one queues the same
        // delivery twice.
        for (const auto release : model_->fate(since))
            waiting_.emplace(started_ + release, deliver);
    }
    releaseDue();
}

void ImpairedLink::releaseDue()
{
    const auto now = Clock::now();
    while (!waiting_.empty() && waiting_.begin()->first <= now) {
        auto deliver = std::move(waiting_.begin()->second);
        // Removed before it runs, because a delivery may call pass() and change the queue.
        waiting_.erase(waiting_.begin());
        deliver();
    }
    armTimer();
}

void ImpairedLink::armTimer()
{
    if (waiting_.empty()) {
        timer_.stop();
        return;
    }
    // Rounded up, so 3.2 ms waits 4: rounding down would wake the timer before anything is due.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(waiting_.begin()->first - Clock::now());
    timer_.start(std::max(wait, std::chrono::milliseconds(0)));
}

} // namespace quokka::testnet
