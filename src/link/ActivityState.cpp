// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/ActivityState.h"

#include <algorithm>

namespace quokka {

void ActivityState::setHisCall(const QString& call)
{
    // A QString cannot be read while another thread writes it, so writer and reader share this
    // lock and the reader leaves with its own copy.
    std::lock_guard lock(hisCallMutex_);
    hisCall_ = call;
}

QString ActivityState::hisCall() const
{
    std::lock_guard lock(hisCallMutex_);
    return hisCall_;
}

void ActivityState::setConnected(bool connected)
{
    connected_.store(connected);
    // Losing the connection blocks push-to-talk at once, without waiting for a step. Connecting
    // does not enable it here; the next applied change decides.
    if (!connected)
        pttValid_.store(false);
}

void ActivityState::setTxControl(std::shared_ptr<RadioKey> key, int voxReturnTenths)
{
    txLine_ = std::move(key);
    voxReturnTenths_ = std::max(voxReturnTenths, 0);
}

void ActivityState::clearIf(std::atomic<Millis>& stamp, Millis seen)
{
    // The exchange succeeds only if the stamp still equals `seen`, so a frame stamped since the
    // read survives.
    stamp.compare_exchange_strong(seen, kNone);
}

std::optional<ActivityChange> ActivityState::step(Millis now)
{
    if (holding(now))
        return std::nullopt;
    // The pause is over at this point, so a value still set marks the first step after it.
    const bool pauseJustEnded = holdUntil_ != kNone;
    holdUntil_ = kNone;

    const Millis rx = lastRxMs_.load();
    const Millis tx = lastTxMs_.load();
    ActivityStatus status;
    // With now at 1000, a stamp of 401 still counts and one of 400 does not. The losing stamp is
    // cleared, so an older transmission does not reappear when reception ends.
    if (within(now, rx)) {
        status = ActivityStatus::Receiving;
        clearIf(lastTxMs_, tx);
    } else if (within(now, tx)) {
        status = ActivityStatus::Transmitting;
        clearIf(lastRxMs_, rx);
    } else {
        status = ActivityStatus::Idle;
        clearIf(lastRxMs_, rx);
        clearIf(lastTxMs_, tx);
    }
    // A change applied directly during the pause (a new talker) is not what the timer saw last:
    // without this the window would keep showing it, push-to-talk blocked, until someone else talks.
    const bool pauseLeftItBehind = pauseJustEnded && (status != lastAppliedStatus_ ||
                                                      (status == ActivityStatus::Receiving && raiseWithheld_));
    // If a talker applied during the pause has fallen silent by its end, Idle equals the last
    // step's status but is still applied, because the last applied status was Receiving.
    if (status == lastStepStatus_ && !pauseLeftItBehind)
        return std::nullopt;
    activityStatus_.store(status);
    lastStepStatus_ = status;
    return apply(status, now);
}

ActivityChange ActivityState::changeStatus(ActivityStatus status, Millis now)
{
    return apply(status, now);
}

ActivityChange ActivityState::apply(ActivityStatus status, Millis now)
{
    ActivityChange change;
    change.status = status;
    change.connected = connected_.load();
    const bool paused = holding(now);
    lastAppliedStatus_ = status;
    raiseWithheld_ = false;
    switch (status) {
    case ActivityStatus::Receiving:
        change.pttValid = false;
        change.hisCall = hisCall();
        if (keyUsable()) {
            if (paused)
                raiseWithheld_ = true;
            else
                change.txLine = TxLineAction::Raise;
        }
        break;
    case ActivityStatus::Transmitting:
        change.pttValid = true;
        break;
    default:
        change.pttValid = change.connected;
        // A second Idle during the pause does not lower the line again and so does not extend the
        // pause. A setting of 5 gives 500 ms: lowered at 10000, step resumes at 10500.
        if (keyUsable() && !paused) {
            change.txLine = TxLineAction::Lower;
            change.holdMs = voxReturnTenths_ * 100;
            if (change.holdMs > 0)
                holdUntil_ = now + change.holdMs;
        }
        break;
    }
    pttValid_.store(change.pttValid);
    return change;
}

bool ActivityState::quiescent(Millis now) const
{
    return lastStepStatus_ == ActivityStatus::Idle && lastRxMs_.load() == kNone && lastTxMs_.load() == kNone && !holding(now);
}

bool ActivityState::trySleep(Millis now)
{
    if (!quiescent(now))
        return false;
    // Published before the stamps are looked at again: a stamp written meanwhile either is seen
    // here or sees the flag and wakes the driver.
    asleep_.store(true);
    // This relies on the default sequentially consistent order of the atomics: the flag is written
    // before the stamps are read, while RX and TX write the stamp before they read the flag.
    if (quiescent(now))
        return true;
    asleep_.store(false);
    return false;
}

void ActivityState::setWakeUp(std::function<void()> wakeUp)
{
    std::lock_guard lock(wakeMutex_);
    wakeUp_ = std::move(wakeUp);
}

void ActivityState::wake()
{
    // The callback runs under the lock, so it must not call setWakeUp itself, and setWakeUp waits
    // for a running callback to finish before replacing it.
    std::lock_guard lock(wakeMutex_);
    if (wakeUp_)
        wakeUp_();
}

} // namespace quokka
