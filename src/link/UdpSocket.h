// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHostAddress>
#include <QList>
#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <optional>
#include <vector>

namespace quokka {

// A UDP socket that talks to one peer and hears nothing but that peer. The peer may be known by
// several addresses (a name that resolved to IPv4 and IPv6 ones): datagrams go to the first, and
// are heard from any of them, always from the one port. IPv4 and IPv6 alike through one dual-stack
// socket; where the system has no IPv6, an IPv4 socket serves the IPv4 addresses.
//
// Usable from several threads at once without an event loop: every send is one whole datagram (the
// kernel never interleaves two), and one thread at a time may wait in `receive`.
// POSIX only; a Windows port replaces this file alone.
class UdpSocket {
public:
    UdpSocket(const QList<QHostAddress>& peerAddresses, quint16 peerPort);
    UdpSocket(const QHostAddress& peer, quint16 peerPort) : UdpSocket(QList<QHostAddress>{peer}, peerPort) {}
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    quint16 localPort() const;

    // Errors are reported by the return value only; the link ignores them.
    bool send(const char* data, std::size_t size);

    // Waits up to `timeout` for a datagram from the peer and copies it into `buffer` (a longer one
    // is cut to the buffer's size). Datagrams from any other address or port are read and dropped.
    // Returns the size, or nothing on time-out, on `interrupt` or on error.
    std::optional<std::size_t> receive(char* buffer, std::size_t capacity, std::chrono::milliseconds timeout);

    // Wakes a thread waiting in `receive` at once; later waits return at once too. Sending still works.
    void interrupt();

private:
    // Every address in its IPv6 form (IPv4 ones mapped), as a dual-stack socket reports senders.
    using AddressBytes = std::array<unsigned char, 16>;

    bool setReceiveTimeout(std::chrono::milliseconds timeout);
    bool isPeer(const AddressBytes& address) const;

    int fd_ = -1;
    bool dualStack_ = false;
    std::atomic<bool> interrupted_{false};
    std::chrono::milliseconds receiveTimeout_{0}; // as set on the socket; 0 = never set
    std::vector<AddressBytes> peers_; // the first is where datagrams go; empty when none is usable
    quint16 peerPort_ = 0;
};

} // namespace quokka
