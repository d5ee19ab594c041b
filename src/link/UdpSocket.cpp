// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/UdpSocket.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace quokka {
namespace {

sockaddr_in socketAddress(quint32 address, quint16 port)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(address);
    to.sin_port = htons(port);
    return to;
}

} // namespace

UdpSocket::UdpSocket(const QHostAddress& peer, quint16 peerPort)
    : peerAddress_(peer.toIPv4Address()), peerPort_(peerPort)
{
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0)
        return;
#ifdef SO_REUSEPORT
    // Best effort, as on systems without the option.
    const int on = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
#endif
    // An ephemeral port from the start, so the port is known before the first send.
    const sockaddr_in any = socketAddress(INADDR_ANY, 0);
    ::bind(fd_, reinterpret_cast<const sockaddr*>(&any), sizeof any);
}

UdpSocket::~UdpSocket()
{
    if (fd_ >= 0)
        ::close(fd_);
}

quint16 UdpSocket::localPort() const
{
    sockaddr_in local{};
    socklen_t length = sizeof local;
    if (fd_ < 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &length) != 0)
        return 0;
    return ntohs(local.sin_port);
}

bool UdpSocket::send(const char* data, std::size_t size)
{
    if (fd_ < 0 || peerAddress_ == 0)
        return false;
    const sockaddr_in to = socketAddress(peerAddress_, peerPort_);
    const ssize_t sent = ::sendto(fd_, data, size, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    return sent == ssize_t(size);
}

bool UdpSocket::setReceiveTimeout(std::chrono::milliseconds timeout)
{
    if (timeout == receiveTimeout_)
        return true;
    timeval tv{};
    tv.tv_sec = time_t(timeout.count() / 1000);
    tv.tv_usec = suseconds_t(timeout.count() % 1000 * 1000);
    if (::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) != 0)
        return false;
    receiveTimeout_ = timeout;
    return true;
}

// The receive thread wakes once per voice frame, so the wait and the read are one system call:
// a blocking read bounded by the socket's receive time-out, rather than a poll followed by a read.
std::optional<std::size_t> UdpSocket::receive(char* buffer, std::size_t capacity, std::chrono::milliseconds timeout)
{
    using std::chrono::steady_clock;
    if (fd_ < 0 || interrupted_.load(std::memory_order_acquire))
        return std::nullopt;
    const auto deadline = steady_clock::now() + timeout;
    auto wait = timeout;
    for (;;) {
        // A zero time-out on the socket would mean "wait for ever".
        const bool waiting = wait.count() > 0 && setReceiveTimeout(wait);
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        const ssize_t n = ::recvfrom(fd_, buffer, capacity, waiting ? 0 : MSG_DONTWAIT,
                                     reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (interrupted_.load(std::memory_order_acquire))
            return std::nullopt;
        if (n < 0 && errno != EINTR && errno != ECONNREFUSED)
            return std::nullopt; // time-out or error
        // Only the master may speak on this socket: anything else could inject voice, refuse the
        // login or keep a dead link looking alive.
        if (n >= 0 && from.sin_family == AF_INET && ntohl(from.sin_addr.s_addr) == peerAddress_
            && ntohs(from.sin_port) == peerPort_)
            return std::size_t(n);
        // A flood from elsewhere must not hold the caller past its time-out.
        const auto now = steady_clock::now();
        if (now >= deadline)
            return std::nullopt;
        wait = std::max(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now), std::chrono::milliseconds(1));
    }
}

void UdpSocket::interrupt()
{
    interrupted_.store(true, std::memory_order_release);
    // Ends a blocked read at once on Linux; elsewhere the receive time-out bounds the wait.
    if (fd_ >= 0)
        ::shutdown(fd_, SHUT_RD);
}

} // namespace quokka
