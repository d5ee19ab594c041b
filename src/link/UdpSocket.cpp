// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/UdpSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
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
    int wake[2];
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) == 0) {
        wakeRead_ = wake[0];
        wakeWrite_ = wake[1];
    }
}

UdpSocket::~UdpSocket()
{
    for (int fd : {fd_, wakeRead_, wakeWrite_}) {
        if (fd >= 0)
            ::close(fd);
    }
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

std::optional<std::size_t> UdpSocket::receive(char* buffer, std::size_t capacity, std::chrono::milliseconds timeout)
{
    if (fd_ < 0)
        return std::nullopt;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        pollfd fds[2] = {{fd_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        const int ready = ::poll(fds, wakeRead_ >= 0 ? 2 : 1, int(std::max<std::int64_t>(left.count(), 0)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0 || (fds[1].revents & POLLIN))
            return std::nullopt;
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        const ssize_t n = ::recvfrom(fd_, buffer, capacity, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR && errno != ECONNREFUSED)
            return std::nullopt;
        // Only the master may speak on this socket: anything else could inject voice, refuse the
        // login or keep a dead link looking alive.
        if (n >= 0 && from.sin_family == AF_INET && ntohl(from.sin_addr.s_addr) == peerAddress_
            && ntohs(from.sin_port) == peerPort_)
            return std::size_t(n);
        // A flood from elsewhere must not hold the caller past its time-out.
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
    }
}

void UdpSocket::interrupt()
{
    if (wakeWrite_ >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(wakeWrite_, &byte, 1);
    }
}

} // namespace quokka
