// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <mutex>

namespace quokka {

// One IPv4 TCP connection to an APRS-IS server. One thread connects and reads; any
// thread writes, each line whole under the one write lock. The descriptor is closed by close() or
// the destructor, never while a writer holds it.
class AprsConnection {
public:
    AprsConnection() = default;
    ~AprsConnection();
    AprsConnection(const AprsConnection&) = delete;
    AprsConnection& operator=(const AprsConnection&) = delete;

    // Resolves `host` (IPv4 only) and connects, giving up early once `stop` is set. The reason of a
    // failure goes to `error`.
    bool connectTo(const QString& host, quint16 port, const std::atomic<bool>& stop, QString* error);

    // Writes the whole line or nothing more: a write that stops half-way shuts the connection down,
    // so no later line is ever glued to a broken one. False when not connected or on failure.
    bool sendLine(const QByteArray& line, QString* error);

    // Blocking read by the connecting thread: the bytes read, or an empty array once the server has
    // closed the connection, a read failed or shutdown() was called.
    QByteArray receive(qsizetype maxBytes);

    // Wakes a blocked receive() and fails later writes; callable from any thread.
    void shutdown();

    // Closes the socket (the connecting thread, once it no longer reads).
    void close();

    bool isOpen() const;

private:
    mutable std::mutex writeMutex_; // guards fd_ changes and every write
    int fd_ = -1;
    std::atomic<bool> broken_{false};
};

} // namespace quokka
