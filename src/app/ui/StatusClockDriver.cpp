// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/StatusClockDriver.h"

#include "shell/StatusBar.h"
#include "shell/TransmitBar.h"

#include <QDateTime>

namespace quokka {

// Advances the status clock once a second and passes the result to the transmit bar and the status
// bar. The inputs are callbacks asked on each tick, so changed settings count from the next one.
// start() does not update at once; the first tick follows a second later.
StatusClockDriver::StatusClockDriver(StatusBar& statusBar, TransmitBar& transmitBar, const Texts& texts, Inputs inputs,
                                     QObject* parent)
    : QObject(parent), statusBar_(statusBar), transmitBar_(transmitBar), texts_(texts), inputs_(std::move(inputs))
{
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &StatusClockDriver::updateClock);
}

void StatusClockDriver::start()
{
    timer_.start();
}

void StatusClockDriver::stop()
{
    timer_.stop();
}

void StatusClockDriver::updateClock()
{
    const StatusClock::Tick tick = clock_.update(inputs_.status(), inputs_.timeout());
    transmitBar_.setTimer(tick.timerText, tick.alarm);
    // One reading serves both clocks, so they cannot show different seconds.
    const QDateTime now = QDateTime::currentDateTime();
    statusBar_.setClocks(StatusClock::utcClockText(now, texts_), StatusClock::localClockText(now, inputs_.location(), texts_));
    // The time-out is announced before the hooks that run each second.
    if (tick.timeUp)
        emit timeUp();
    emit secondPassed();
}

} // namespace quokka
