// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "testnet/AprsIsLogin.h"
#include "testnet/LineLog.h"

#include <QHostAddress>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace quokka::testnet {

class AprsIsServer;
class NetworkThreadQueue;

// A test's handle on the APRS-IS server, usable from any thread but the network thread. Each call
// returns once the server has carried it out.
class AprsIsControl {
public:
    AprsIsControl(QHostAddress address, quint16 port, std::shared_ptr<LineLog> lines);

    // What the client's [APRS] settings need.
    QHostAddress address() const { return address_; }
    QString host() const { return address_.toString(); }
    quint16 port() const { return port_; }

    // Every line the clients sent, in order, each with its line end.
    const LineLog& received() const { return *lines_; }
    std::vector<QByteArray> lines() const { return lines_->all(); }
    bool waitForLines(std::size_t count, std::chrono::milliseconds timeout) const;
    void clearReceived() { lines_->clear(); }

    bool hasClient() const;
    bool waitForClient(std::chrono::milliseconds timeout) const;
    int connections() const; // accepted so far
    std::optional<AprsIsLogin> lastLogin() const;

    // Bytes to the client that connected last, as they stand (line ends included).
    void send(const QByteArray& bytes);
    // One write now, the second after the pause; returns at once, so the test can go on pumping its
    // own event loop while the pause runs.
    void sendSplit(const QByteArray& first, const QByteArray& second, std::chrono::milliseconds pause);
    // Closes the latest client's connection after what was written has gone out.
    void closeClient();
    // The server stops reading from the latest client (its writes back up until the client's writer
    // waits), and later reads again, beginning with what waited.
    void holdReading();
    void resumeReading();
    // The next `count` logins are refused ("# Login by user not allowed", then the server closes).
    void refuseLogins(int count);
    // The server goes away (its port refuses connects; a connected client stays) and comes back on
    // the same port.
    void stopListening();
    void listenAgain();
    // A station that answers numbered messages to `station`: the first `dropFirst` copies of each
    // are lost, later ones answered with an ack (a rej when `reject`).
    void answerMessagesAs(const QString& station, int dropFirst, bool reject = false);

    // For TestNetwork: the server on the network thread and the way there, or nulls once gone.
    void attach(AprsIsServer* server, NetworkThreadQueue* queue);

private:
    void run(const std::function<void(AprsIsServer&)>& action) const;

    QHostAddress address_;
    quint16 port_;
    std::shared_ptr<LineLog> lines_;
    AprsIsServer* server_ = nullptr;
    NetworkThreadQueue* queue_ = nullptr;
};

} // namespace quokka::testnet
