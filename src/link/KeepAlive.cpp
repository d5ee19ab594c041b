// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/KeepAlive.h"

namespace quokka {

// Each timer tick compares the last stamp's age with the time-out, and the first loss ends the
// ticking until the next start.
KeepAlive::KeepAlive(std::chrono::milliseconds timeout, std::chrono::milliseconds interval, QObject* parent)
    : QObject(parent), timeout_(timeout)
{
    timer_.setInterval(interval);
    connect(&timer_, &QTimer::timeout, this, &KeepAlive::checkLink);
}

void KeepAlive::startWatchdog()
{
    // Stamped first, since a stamp left from before could fail the check below at once.
    pongServer();
    timer_.start();
    checkLink();
}

void KeepAlive::stopWatchdog()
{
    timer_.stop();
}

void KeepAlive::checkLink()
{
    if (!timer_.isActive() || !isLost(steadyNowMs()))
        return;
    // Stopped before the emit, so a directly connected slot can restart the watchdog.
    timer_.stop();
    emit linkLost();
}

} // namespace quokka
