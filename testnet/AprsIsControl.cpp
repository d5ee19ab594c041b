// SPDX-License-Identifier: GPL-3.0-or-later
#include "testnet/AprsIsControl.h"

#include "testnet/AprsIsServer.h"
#include "testnet/NetworkThreadQueue.h"

#include <QThread>
#include <stdexcept>
#include <thread>

namespace quokka::testnet {

// Lets other threads drive an APRS-IS server that lives on the network thread. Calls on the server
// go through run(), which queues a lambda there and waits for it, so results come back in the
// caller's captured locals. attach() has to supply the server and its queue first, or run()
// throws. waitForLines() is the exception: it reads the shared line log and needs no server.
AprsIsControl::AprsIsControl(QHostAddress address, quint16 port, std::shared_ptr<LineLog> lines)
    : address_(std::move(address)), port_(port), lines_(std::move(lines))
{
}

void AprsIsControl::attach(AprsIsServer* server, NetworkThreadQueue* queue)
{
    // Attaching a null server makes later calls to run() throw, while `port_` keeps the last known
    // port.
    server_ = server;
    queue_ = queue;
    if (server_)
        port_ = server_->port();
}

void AprsIsControl::run(const std::function<void(AprsIsServer&)>& action) const
{
    AprsIsServer* server = server_;
    if (!server)
        throw std::logic_error("the APRS-IS server is not running");
    // Waiting on the network thread for work queued to that same thread would never end.
    if (server->thread() == QThread::currentThread())
        throw std::logic_error("AprsIsControl is for other threads than the network thread");
    // The captures by reference, here and in the callers, rely on runBlocking() not returning
    // before the action has run.
    queue_->runBlocking([&] { action(*server); });
}

bool AprsIsControl::waitForLines(std::size_t count, std::chrono::milliseconds timeout) const
{
    // The total in the log counts, not new arrivals: with 3 lines already there, a count of 3 is
    // met and a count of 4 needs one more.
    return lines_->waitUntil([count](const std::vector<QByteArray>& lines) { return lines.size() >= count; }, timeout);
}

bool AprsIsControl::hasClient() const
{
    bool connected = false;
    run([&](AprsIsServer& s) { connected = s.hasClient(); });
    return connected;
}

bool AprsIsControl::waitForClient(std::chrono::milliseconds timeout) const
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Asked before the clock is read, so a timeout of zero still gets one try.
        if (hasClient())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

int AprsIsControl::connections() const
{
    int count = 0;
    run([&](AprsIsServer& s) { count = s.connections(); });
    return count;
}

std::optional<AprsIsLogin> AprsIsControl::lastLogin() const
{
    std::optional<AprsIsLogin> login;
    run([&](AprsIsServer& s) { login = s.lastLogin(); });
    return login;
}

void AprsIsControl::send(const QByteArray& bytes)
{
    run([&](AprsIsServer& s) { s.send(bytes); });
}

void AprsIsControl::sendSplit(const QByteArray& first, const QByteArray& second, std::chrono::milliseconds pause)
{
    run([&](AprsIsServer& s) { s.sendSplit(first, second, pause); });
}

void AprsIsControl::closeClient()
{
    run([](AprsIsServer& s) { s.closeClient(); });
}

void AprsIsControl::holdReading()
{
    run([](AprsIsServer& s) { s.setReading(false); });
}

void AprsIsControl::resumeReading()
{
    run([](AprsIsServer& s) { s.setReading(true); });
}

void AprsIsControl::refuseLogins(int count)
{
    run([count](AprsIsServer& s) { s.refuseLogins(count); });
}

void AprsIsControl::stopListening()
{
    run([](AprsIsServer& s) { s.setListening(false); });
}

void AprsIsControl::listenAgain()
{
    bool listening = false;
    // The result is carried out of the lambda so that the exception is thrown on the caller's
    // thread, not the network thread.
    run([&](AprsIsServer& s) { listening = s.setListening(true); });
    if (!listening)
        throw std::runtime_error("the APRS-IS server could not listen on its port again");
}

void AprsIsControl::answerMessagesAs(const QString& station, int dropFirst, bool reject)
{
    run([&](AprsIsServer& s) { s.answerMessagesAs(station, dropFirst, reject); });
}

} // namespace quokka::testnet
