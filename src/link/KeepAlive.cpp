// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/KeepAlive.h"

namespace quokka {

KeepAlive::KeepAlive(std::chrono::milliseconds timeout, std::chrono::milliseconds interval, QObject* parent)
    : QObject(parent), timeout_(timeout)
{
    timer_.setInterval(interval);
    connect(&timer_, &QTimer::timeout, this, &KeepAlive::Ping_server);
}

void KeepAlive::Start_timer()
{
    pongServer();
    timer_.start();
    Ping_server();
}

void KeepAlive::Stop_timer()
{
    timer_.stop();
}

void KeepAlive::Ping_server()
{
    if (!timer_.isActive() || !isLost(steadyNowMs()))
        return;
    timer_.stop();
    emit linkLost();
}

} // namespace quokka
