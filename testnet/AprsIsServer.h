// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "testnet/AprsIsLogin.h"
#include "testnet/LineLog.h"

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QTcpSocket;

namespace quokka::testnet {

// An APRS-IS server on loopback: answers the login line as a real server does (verified when the
// passcode belongs to the callsign), records every line a client sends and writes what a test
// scripts to the client that connected last. On command it misbehaves (refuses logins, stops
// reading, goes away and comes back) and plays a station that answers messages. Lives on the
// network thread.
class AprsIsServer : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kServerName = "TESTNET";

    explicit AprsIsServer(std::shared_ptr<LineLog> lines, QObject* parent = nullptr);

    bool listen(const QHostAddress& address, quint16 port, QString* error);
    quint16 port() const;

    // To the latest client; nothing when none is connected.
    void send(const QByteArray& bytes);
    // Two TCP writes with a pause between, the second one on a timer: returns at once.
    void sendSplit(const QByteArray& first, const QByteArray& second, std::chrono::milliseconds pause);
    void closeClient();
    // While held, nothing more is read from the latest client: its writes back up into the socket
    // buffers until they are full and the client's writer waits. Resuming reads what waited.
    void setReading(bool reading);

    // The next `count` logins are answered "# Login by user not allowed" and the connection closed.
    void refuseLogins(int count) { loginsToRefuse_ = count; }
    // Off: the listening socket is closed (connects are refused; connected clients stay). On: it
    // listens again on the same address and port.
    bool setListening(bool listening);

    // A station on the network that answers the numbered messages addressed to it: the first
    // `dropFirst` copies of each number are lost on the way, every later copy is answered with an
    // ack (or a rej when `reject`) to the client that sent it.
    void answerMessagesAs(const QString& station, int dropFirst, bool reject);

    bool hasClient() const;
    int connections() const { return connections_; }
    std::optional<AprsIsLogin> lastLogin() const { return lastLogin_; }

private:
    void acceptPending();
    void readFrom(QTcpSocket* socket, QByteArray& buffer, bool& loggedIn);
    void answerLogin(QTcpSocket* socket, const QByteArray& line);
    void answerMessage(QTcpSocket* socket, const QByteArray& line);

    QTcpServer server_;
    std::shared_ptr<LineLog> lines_;
    QPointer<QTcpSocket> client_;
    std::function<void()> readLatest_; // reads what the latest client sent
    QPointer<QTcpSocket> held_;        // not read from while set
    QHostAddress address_;
    quint16 port_ = 0;
    int loginsToRefuse_ = 0;
    struct AnsweringStation {
        QString call;
        int dropFirst = 0;
        bool reject = false;
        std::map<QByteArray, int> copies; // per message number
    };
    std::optional<AnsweringStation> station_;
    int connections_ = 0;
    std::optional<AprsIsLogin> lastLogin_;
};

} // namespace quokka::testnet
