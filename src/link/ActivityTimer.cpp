// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/ActivityTimer.h"

#include "audio/LevelMeter.h"

namespace quokka {

ActivityTimer::ActivityTimer(ActivityState& state, LevelMeter& meter, QObject* parent)
    : QObject(parent), state_(state), meter_(meter)
{
    qRegisterMetaType<quokka::ActivityChange>();
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &ActivityTimer::timerRXTX);
}

void ActivityTimer::start(std::chrono::milliseconds interval)
{
    timer_.start(interval);
}

void ActivityTimer::stop()
{
    timer_.stop();
}

void ActivityTimer::changeStatusRXTX(int status)
{
    carryOut(state_.changeStatusRXTX(status, steadyNowMs()));
}

void ActivityTimer::timerRXTX()
{
    if (const auto change = state_.step(steadyNowMs()))
        carryOut(*change);
}

void ActivityTimer::carryOut(const ActivityChange& change)
{
    if (change.txLine != TxLineAction::None)
        state_.txControl().set(change.txLine == TxLineAction::Raise);
    if (change.resetsMeter())
        meter_.set(0);
    emit statusApplied(change);
}

} // namespace quokka
