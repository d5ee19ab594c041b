// SPDX-License-Identifier: GPL-3.0-or-later
#include "aprs/AprsConnection.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace quokka {
namespace {

constexpr auto kConnectTimeout = std::chrono::seconds(20);
constexpr int kStopPollMs = 100;

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

bool setBlocking(int fd, bool blocking)
{
    const int flags = ::fcntl(fd, F_GETFL, 0);
    if (flags < 0)
        return false;
    return ::fcntl(fd, F_SETFL, blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK)) == 0;
}

// A name lookup the caller may walk away from. getaddrinfo cannot be interrupted and may sit for
// the resolver's whole time-out (tens of seconds without a working DNS server): it runs on a thread
// of its own, and a stop leaves that thread to finish and clean up alone, so that closing the window
// never waits for it.
struct NameLookup {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool abandoned = false;
    int result = EAI_AGAIN;
    addrinfo* found = nullptr;
};

// The addresses of `name`, or nothing when it cannot be resolved (`result` says why) or `stop` came
// first (`result` stays EAI_AGAIN). The caller frees what it gets.
addrinfo* lookUp(const QByteArray& name, const std::atomic<bool>& stop, int* result)
{
    auto lookup = std::make_shared<NameLookup>();
    std::thread([lookup, name] {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        const int resolved = ::getaddrinfo(name.constData(), nullptr, &hints, &found);
        std::lock_guard lock(lookup->mutex);
        if (lookup->abandoned) {
            if (found)
                ::freeaddrinfo(found);
            return;
        }
        lookup->result = resolved;
        lookup->found = found;
        lookup->done = true;
        lookup->finished.notify_all();
    }).detach();
    std::unique_lock lock(lookup->mutex);
    while (!lookup->done && !stop.load())
        lookup->finished.wait_for(lock, std::chrono::milliseconds(kStopPollMs));
    if (!lookup->done) {
        lookup->abandoned = true;
        *result = EAI_AGAIN;
        return nullptr;
    }
    *result = lookup->result;
    return lookup->found;
}

// The socket connected to `address`, or -1.
int connectOne(const sockaddr_in& address, std::chrono::milliseconds writeStall, const std::atomic<bool>& stop,
               QString* error)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *error = systemError(errno);
        return -1;
    }
    auto giveUp = [&](const QString& why) {
        *error = why;
        ::close(fd);
        return -1;
    };
    if (!setBlocking(fd, false))
        return giveUp(systemError(errno));
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno != EINPROGRESS)
            return giveUp(systemError(errno));
        const auto deadline = std::chrono::steady_clock::now() + kConnectTimeout;
        for (;;) {
            if (stop.load())
                return giveUp(QStringLiteral("stopped"));
            if (std::chrono::steady_clock::now() >= deadline)
                return giveUp(QStringLiteral("connection timed out"));
            pollfd pfd{fd, POLLOUT, 0};
            const int ready = ::poll(&pfd, 1, kStopPollMs);
            if (ready < 0 && errno != EINTR)
                return giveUp(systemError(errno));
            if (ready > 0)
                break;
        }
        int soError = 0;
        socklen_t length = sizeof soError;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &length) != 0)
            return giveUp(systemError(errno));
        if (soError != 0)
            return giveUp(systemError(soError));
    }
    // Blocking: only the connection's own thread writes, so a server slow to read holds no one else,
    // and stop() ends a write that waits by shutting the socket down. A server that takes nothing at
    // all for the stall has stopped reading: the send time-out ends the wait.
    if (!setBlocking(fd, true))
        return giveUp(systemError(errno));
    const auto stallUs = std::chrono::duration_cast<std::chrono::microseconds>(writeStall).count();
    timeval sendTimeout{static_cast<time_t>(stallUs / 1000000), static_cast<suseconds_t>(stallUs % 1000000)};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout);
    // Days-long connections: let the system notice a peer that vanished without a word.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    return fd;
}

} // namespace

AprsConnection::AprsConnection() : wakeFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

AprsConnection::~AprsConnection()
{
    close();
    if (wakeFd_ >= 0)
        ::close(wakeFd_);
}

bool AprsConnection::connectTo(const QString& host, quint16 port, const std::atomic<bool>& stop, QString* error)
{
    QString why;
    int resolved = 0;
    addrinfo* found = lookUp(host.toUtf8(), stop, &resolved);
    if (!found) {
        if (error)
            *error = stop.load() ? QStringLiteral("%1: stopped").arg(host)
                                 : QStringLiteral("%1: %2").arg(host, QString::fromLocal8Bit(::gai_strerror(resolved)));
        return false;
    }
    int fd = -1;
    for (const addrinfo* entry = found; entry && fd < 0 && !stop.load(); entry = entry->ai_next) {
        sockaddr_in address{};
        std::memcpy(&address, entry->ai_addr, sizeof address);
        address.sin_port = htons(port);
        fd = connectOne(address, writeStall_, stop, &why);
    }
    ::freeaddrinfo(found);
    if (fd < 0) {
        if (error)
            *error = QStringLiteral("%1:%2: %3").arg(host).arg(port).arg(why.isEmpty() ? QStringLiteral("stopped") : why);
        return false;
    }
    std::lock_guard lock(mutex_);
    fd_ = fd;
    broken_.store(false);
    if (stop.load()) {
        // A stop that came during the connect must still wake the reader and fail the writers.
        broken_.store(true);
        ::shutdown(fd_, SHUT_RDWR);
    }
    return true;
}

bool AprsConnection::sendLine(const QByteArray& line, QString* error)
{
    // fd_ changes only on this thread, so it can be used without the lock; holding the lock through
    // a write would make shutdown() wait for the server.
    if (fd_ < 0 || broken_.load()) {
        if (error)
            *error = QStringLiteral("not connected");
        return false;
    }
    qsizetype sent = 0;
    while (sent < line.size()) {
        const ssize_t n = ::send(fd_, line.constData() + sent, static_cast<size_t>(line.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int code = n < 0 ? errno : EPIPE;
            const bool stalled = code == EAGAIN || code == EWOULDBLOCK;
            const bool wasBroken = broken_.load();
            // Half a line is out, or the server stopped reading: the only safe thing left is to end
            // the connection.
            if (sent > 0 || stalled)
                shutdown();
            if (error) {
                if (wasBroken && sent == 0)
                    *error = QStringLiteral("not connected");
                else if (stalled)
                    *error = QStringLiteral("the server took nothing for %1 ms").arg(writeStall_.count());
                else
                    *error = systemError(code);
            }
            return false;
        }
        sent += n;
    }
    return true;
}

std::optional<QByteArray> AprsConnection::receive(qsizetype maxBytes)
{
    if (fd_ < 0)
        return std::nullopt;
    pollfd fds[2] = {{fd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    for (;;) {
        const int ready = ::poll(fds, wakeFd_ >= 0 ? 2 : 1, -1);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return std::nullopt;
        break;
    }
    if (fds[1].revents & POLLIN) {
        eventfd_t count = 0;
        ::eventfd_read(wakeFd_, &count);
        return QByteArray();
    }
    QByteArray buffer(maxBytes, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::recv(fd_, buffer.data(), static_cast<size_t>(maxBytes), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return std::nullopt;
        buffer.truncate(n);
        return buffer;
    }
}

void AprsConnection::wake()
{
    if (wakeFd_ >= 0)
        ::eventfd_write(wakeFd_, 1);
}

void AprsConnection::shutdown()
{
    std::lock_guard lock(mutex_);
    broken_.store(true);
    if (fd_ >= 0)
        ::shutdown(fd_, SHUT_RDWR);
}

void AprsConnection::close()
{
    std::lock_guard lock(mutex_);
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

bool AprsConnection::isOpen() const
{
    std::lock_guard lock(mutex_);
    return fd_ >= 0 && !broken_.load();
}

} // namespace quokka
