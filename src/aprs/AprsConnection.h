// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>

namespace quokka {

// One IPv4 TCP connection to an APRS-IS server. One thread connects, reads and writes; any other
// thread may wake it from its read (wake) or end the connection (shutdown), neither of which ever
// waits on the network. The descriptor is closed by close() or the destructor, never while another
// thread uses it.
class AprsConnection {
public:
    AprsConnection();
    ~AprsConnection();
    AprsConnection(const AprsConnection&) = delete;
    AprsConnection& operator=(const AprsConnection&) = delete;

    // How long a write may wait without the server taking a byte; later connections only.
    void setWriteStall(std::chrono::milliseconds stall) { writeStall_ = stall; }

    // Resolves `host` (IPv4 only) and connects, giving up early once `stop` is set. The reason of a
    // failure goes to `error`. Once closed, the connection may be made again.
    bool connectTo(const QString& host, quint16 port, const std::atomic<bool>& stop, QString* error);

    // The connecting thread: writes the whole line or nothing more, waiting as long as the server
    // goes on reading; a write that stops half-way shuts the connection down, so no later line is
    // ever glued to a broken one, and so does one the server takes nothing of for the write stall
    // (it stopped reading). False when not connected or on failure.
    bool sendLine(const QByteArray& line, QString* error);

    // Blocking read by the connecting thread: the bytes read, an empty array when wake() was called
    // meanwhile (or before), or nothing once the server has closed the connection, a read failed or
    // shutdown() was called.
    std::optional<QByteArray> receive(qsizetype maxBytes);

    // Makes the connecting thread's receive() return: at once when it waits in one, else at the
    // next; callable from any thread.
    void wake();

    // Wakes a blocked receive() or sendLine() and fails later writes; callable from any thread.
    void shutdown();

    // Closes the socket (the connecting thread, once it no longer reads).
    void close();

    bool isOpen() const;

private:
    mutable std::mutex mutex_; // guards fd_ changes against shutdown() from other threads
    int fd_ = -1;
    int wakeFd_ = -1; // an eventfd, for the connection's lifetime
    std::atomic<bool> broken_{false};
    std::chrono::milliseconds writeStall_{std::chrono::minutes(1)};
};

} // namespace quokka
