// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/ActivityTimer.h"

#include "audio/LevelMeter.h"

namespace quokka {

// Three paths meet in carryOut: timer steps, direct status changes and wake-ups from the activity
// state. It keys the TX line and zeroes the meter before it emits the signal, so slots run after
// those effects. The state and meter are held by reference and must outlive this object, whose
// destructor clears the callback that captured it.
ActivityTimer::ActivityTimer(ActivityState& state, LevelMeter& meter, QObject* parent)
    : QObject(parent), state_(state), meter_(meter)
{
    qRegisterMetaType<quokka::ActivityChange>();
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &ActivityTimer::timerStep);
    // Called on the stamping thread; the restart happens on ours.
    state_.setWakeUp([this] { QMetaObject::invokeMethod(this, &ActivityTimer::wakeUp, Qt::QueuedConnection); });
}

ActivityTimer::~ActivityTimer()
{
    state_.setWakeUp({});
}

void ActivityTimer::start(std::chrono::milliseconds interval)
{
    started_ = true;
    timer_.setInterval(interval);
    timer_.start();
}

void ActivityTimer::stop()
{
    started_ = false;
    timer_.stop();
}

void ActivityTimer::wakeUp()
{
    // A wake-up queued before stop() can still be delivered after it; without this test it would
    // start the timer again.
    if (!started_)
        return;
    if (!timer_.isActive())
        timer_.start();
    timerStep();
}

void ActivityTimer::changeStatus(ActivityStatus status)
{
    carryOut(state_.changeStatus(status, steadyNowMs()));
}

void ActivityTimer::timerStep()
{
    const Millis now = steadyNowMs();
    if (const auto change = state_.step(now))
        carryOut(*change);
    if (state_.trySleep(now))
        timer_.stop();
}

void ActivityTimer::carryOut(const ActivityChange& change)
{
    if (change.txLine != TxLineAction::None && state_.txControl())
        state_.txControl()->key(change.txLine == TxLineAction::Raise);
    if (change.resetsMeter())
        meter_.set(0);
    emit statusApplied(change);
}

} // namespace quokka
