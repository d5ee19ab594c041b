// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/UdpSocket.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace quokka {
namespace {

constexpr std::array<unsigned char, 12> kMappedPrefix{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};

bool isMappedIpv4(const std::array<unsigned char, 16>& address)
{
    return std::equal(kMappedPrefix.begin(), kMappedPrefix.end(), address.begin());
}

std::optional<std::array<unsigned char, 16>> bytesOf(const QHostAddress& address)
{
    std::array<unsigned char, 16> bytes{};
    if (address.protocol() == QAbstractSocket::IPv4Protocol) {
        std::copy(kMappedPrefix.begin(), kMappedPrefix.end(), bytes.begin());
        const quint32 v4 = htonl(address.toIPv4Address());
        std::memcpy(bytes.data() + 12, &v4, 4);
        return bytes;
    }
    if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        const Q_IPV6ADDR v6 = address.toIPv6Address();
        std::memcpy(bytes.data(), v6.c, 16);
        return bytes;
    }
    return std::nullopt;
}

} // namespace

UdpSocket::UdpSocket(const QList<QHostAddress>& peerAddresses, quint16 peerPort) : peerPort_(peerPort)
{
    fd_ = ::socket(AF_INET6, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd_ >= 0) {
        const int off = 0;
        dualStack_ = ::setsockopt(fd_, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off) == 0;
        if (!dualStack_) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    if (fd_ < 0)
        fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0)
        return;
    for (const QHostAddress& address : peerAddresses) {
        const auto bytes = bytesOf(address);
        if (bytes && (dualStack_ || isMappedIpv4(*bytes)))
            peers_.push_back(*bytes);
    }
#ifdef SO_REUSEPORT
    // Best effort, as on systems without the option.
    const int on = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
#endif
    // An ephemeral port from the start, so the port is known before the first send.
    if (dualStack_) {
        sockaddr_in6 any{};
        any.sin6_family = AF_INET6;
        any.sin6_addr = in6addr_any;
        ::bind(fd_, reinterpret_cast<const sockaddr*>(&any), sizeof any);
    } else {
        sockaddr_in any{};
        any.sin_family = AF_INET;
        any.sin_addr.s_addr = htonl(INADDR_ANY);
        ::bind(fd_, reinterpret_cast<const sockaddr*>(&any), sizeof any);
    }
}

UdpSocket::~UdpSocket()
{
    if (fd_ >= 0)
        ::close(fd_);
}

quint16 UdpSocket::localPort() const
{
    sockaddr_storage local{};
    socklen_t length = sizeof local;
    if (fd_ < 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &length) != 0)
        return 0;
    if (local.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6&>(local).sin6_port);
    return ntohs(reinterpret_cast<const sockaddr_in&>(local).sin_port);
}

bool UdpSocket::send(const char* data, std::size_t size)
{
    if (fd_ < 0 || peers_.empty())
        return false;
    const AddressBytes& peer = peers_.front();
    ssize_t sent = -1;
    if (dualStack_) {
        sockaddr_in6 to{};
        to.sin6_family = AF_INET6;
        std::memcpy(&to.sin6_addr, peer.data(), 16);
        to.sin6_port = htons(peerPort_);
        sent = ::sendto(fd_, data, size, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    } else {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        std::memcpy(&to.sin_addr, peer.data() + 12, 4);
        to.sin_port = htons(peerPort_);
        sent = ::sendto(fd_, data, size, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }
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

bool UdpSocket::isPeer(const AddressBytes& address) const
{
    return std::find(peers_.begin(), peers_.end(), address) != peers_.end();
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
        sockaddr_storage from{};
        socklen_t fromLength = sizeof from;
        const ssize_t n = ::recvfrom(fd_, buffer, capacity, waiting ? 0 : MSG_DONTWAIT,
                                     reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (interrupted_.load(std::memory_order_acquire))
            return std::nullopt;
        if (n < 0 && errno != EINTR && errno != ECONNREFUSED)
            return std::nullopt; // time-out or error
        // Only the master may speak on this socket: anything else could inject voice, refuse the
        // login or keep a dead link looking alive.
        if (n >= 0) {
            AddressBytes sender{};
            quint16 senderPort = 0;
            if (from.ss_family == AF_INET6) {
                const auto& in6 = reinterpret_cast<const sockaddr_in6&>(from);
                std::memcpy(sender.data(), &in6.sin6_addr, 16);
                senderPort = ntohs(in6.sin6_port);
            } else if (from.ss_family == AF_INET) {
                const auto& in4 = reinterpret_cast<const sockaddr_in&>(from);
                std::copy(kMappedPrefix.begin(), kMappedPrefix.end(), sender.begin());
                std::memcpy(sender.data() + 12, &in4.sin_addr, 4);
                senderPort = ntohs(in4.sin_port);
            }
            if (senderPort == peerPort_ && senderPort != 0 && isPeer(sender))
                return std::size_t(n);
        }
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
