// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/SteadyClock.h"

#include <QObject>
#include <QTimer>
#include <atomic>
#include <chrono>

namespace quokka {

// The keep-alive watchdog. The master sends PING more often than every 15 s; the receive thread
// stamps each one (`pongServer`), and a GUI-thread timer checks the stamp every 5 s while the
// session runs. More than 15 s without a PING is a lost link.
class KeepAlive : public QObject {
    Q_OBJECT
public:
    explicit KeepAlive(std::chrono::milliseconds timeout = std::chrono::milliseconds(15000),
                       std::chrono::milliseconds interval = std::chrono::milliseconds(5000), QObject* parent = nullptr);

    // `pongServer`: a PING arrived (any thread).
    void pongServer(Millis now = steadyNowMs()) { lastPingMs_.store(now); }
    // More than the time-out since the last PING (or since the start).
    bool isLost(Millis now) const { return now - lastPingMs_.load() > timeout_.count(); }

    // `startWatchdog`: the clock starts now; checked at once, then every interval.
    void startWatchdog();
    // `stopWatchdog`: no further check runs, not even one already due.
    void stopWatchdog();
    bool running() const { return timer_.isActive(); }

signals:
    // Emitted once; the watchdog has stopped itself.
    void linkLost();

private:
    void checkLink();

    std::chrono::milliseconds timeout_;
    std::atomic<Millis> lastPingMs_{0};
    QTimer timer_;
};

} // namespace quokka
