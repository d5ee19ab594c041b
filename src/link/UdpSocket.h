// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHostAddress>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <optional>

namespace quokka {

// A plain IPv4 UDP socket that talks to one peer and hears nothing but that peer. Usable from
// several threads at once without an event loop: every send is one whole datagram (the kernel
// never interleaves two), and one thread at a time may wait in `receive`.
// POSIX only; a Windows port replaces this file alone.
class UdpSocket {
public:
    UdpSocket(const QHostAddress& peer, quint16 peerPort);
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
    bool setReceiveTimeout(std::chrono::milliseconds timeout);

    int fd_ = -1;
    std::atomic<bool> interrupted_{false};
    std::chrono::milliseconds receiveTimeout_{0}; // as set on the socket; 0 = never set
    quint32 peerAddress_ = 0; // host order
    quint16 peerPort_ = 0;
};

} // namespace quokka
