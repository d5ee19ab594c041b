// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/SteadyClock.h"
#include "link/RadioKey.h"

#include <QString>
#include <atomic>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>

namespace quokka {

enum class TxLineAction { None, Raise, Lower };

// What the link is doing: nothing, receiving a station, or sending the operator's voice.
enum class ActivityStatus { Idle, Receiving, Transmitting };

// One applied activity state and everything that goes with it. Captions and colours are the
// window's business; this says which state, for whom, and what the TX-control line does.
struct ActivityChange {
    ActivityStatus status = ActivityStatus::Idle;
    bool connected = false;
    bool pttValid = false;       // push-to-talk from Ctrl, VOX and the serial line is honoured
    QString hisCall;             // the talker, for the receiving caption
    TxLineAction txLine = TxLineAction::None;
    int holdMs = 0;              // after Lower: the `vox_return` pause; the timer applies nothing meanwhile
    bool resetsMeter() const { return status == ActivityStatus::Idle; }
};

// Idle, receiving or transmitting, derived from the time of the last frame received and sent with
// a 600 ms hold. The audio threads only stamp; the GUI's 10 ms timer calls `step` and applies what
// it returns. Receiving wins over transmitting.
//
// The pause after the TX-control line is lowered (`vox_return` tenths of a second) gives the local
// radio time to turn round. It is kept without freezing the window: for that long `step` applies
// nothing, and direct changes leave the line alone, so the line cannot be raised again early.
class ActivityState {
public:
    static constexpr Millis kHoldMs = 600;

    // Stamps, from any thread.
    void RX(Millis now = steadyNowMs())
    {
        lastRxMs_.store(now);
        wakeIfAsleep();
    }
    void TX(Millis now = steadyNowMs())
    {
        lastTxMs_.store(now);
        wakeIfAsleep();
    }

    // The station being received (`hisCall`), written by the receive thread when it changes.
    void setHisCall(const QString& call);
    QString hisCall() const;

    // What follows is for the GUI thread, except the two readers marked otherwise.
    void setConnected(bool connected);
    bool connected() const { return connected_.load(); }
    // The radio key (none: nothing is keyed) and the pause after each lowering.
    void setTxControl(std::shared_ptr<RadioKey> key, int voxReturnTenths);
    RadioKey* txControl() const { return txLine_.get(); }

    // `timerStep`: the state from the stamps; a change when it differs from the one applied last.
    std::optional<ActivityChange> step(Millis now);
    // `changeStatus` called directly (a new talker, a captured frame, a release, Connect).
    // It does not count as a transition: the timer still applies the state when its own test changes.
    ActivityChange changeStatus(ActivityStatus status, Millis now);

    // The timer need not run while nothing can change: idle applied, no stamp, no pause. The
    // driver declares itself asleep with `trySleep` (false when a stamp came in meanwhile); the
    // next stamp then calls the wake-up, once, on the stamping thread.
    bool quiescent(Millis now) const;
    bool trySleep(Millis now);
    void setWakeUp(std::function<void()> wakeUp);

    // `activityStatus`, the state the timer applied last (any thread).
    ActivityStatus appliedStatus() const { return activityStatus_.load(); }
    // Whether push-to-talk is honoured (any thread).
    bool pttValid() const { return pttValid_.load(); }

private:
    static constexpr Millis kNone = std::numeric_limits<Millis>::min();

    static bool within(Millis now, Millis stamp) { return stamp != kNone && now - stamp < kHoldMs; }
    bool keyUsable() const { return txLine_ && txLine_->usable(); }
    bool holding(Millis now) const { return holdUntil_ != kNone && now < holdUntil_; }
    void wakeIfAsleep()
    {
        if (asleep_.load() && asleep_.exchange(false))
            wake();
    }
    void wake();
    // Clears a stamp unless a thread stamped it anew since it was read.
    static void clearIf(std::atomic<Millis>& stamp, Millis seen);
    ActivityChange apply(ActivityStatus status, Millis now);

    std::atomic<Millis> lastRxMs_{kNone};
    std::atomic<Millis> lastTxMs_{kNone};
    mutable std::mutex hisCallMutex_;
    QString hisCall_;

    std::atomic<bool> connected_{false};
    std::atomic<bool> pttValid_{false};
    std::atomic<ActivityStatus> activityStatus_{ActivityStatus::Idle};
    ActivityStatus lastStepStatus_ = ActivityStatus::Idle;
    // What the last change applied (by the timer or directly), and whether it left the line down
    // for the pause: a talker heard during the pause is applied again once the pause is over.
    ActivityStatus lastAppliedStatus_ = ActivityStatus::Idle;
    bool raiseWithheld_ = false;
    std::shared_ptr<RadioKey> txLine_;
    int voxReturnTenths_ = 0;
    Millis holdUntil_ = kNone;

    std::atomic<bool> asleep_{false};
    std::mutex wakeMutex_;
    std::function<void()> wakeUp_;
};

} // namespace quokka
