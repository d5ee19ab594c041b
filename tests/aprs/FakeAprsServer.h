// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/QtApp.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace quokka::test {

// A stand-in APRS-IS server on one loopback address: takes one client, records every byte it
// sends and writes whatever the test gives it.
class FakeAprsServer {
public:
    explicit FakeAprsServer(const char* address)
    {
        ensureApplication();
        listening_ = server_.listen(QHostAddress(QString::fromLatin1(address)), 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                client_ = socket;
                QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { received_ += socket->readAll(); });
            }
        });
    }

    bool listening() const { return listening_; }
    QString host() const { return server_.serverAddress().toString(); }
    QString port() const { return QString::number(server_.serverPort()); }

    // Everything the client sent so far.
    const QByteArray& received() const { return received_; }

    // Waits until the client has sent `count` LF-ended lines in all; true when it has.
    bool waitForLines(int count, int timeoutMs = 5000)
    {
        return waitFor([&] { return received_.count('\n') >= count; }, timeoutMs);
    }

    // The LF-ended lines received so far, each with its line end.
    QList<QByteArray> lines() const
    {
        QList<QByteArray> result;
        qsizetype start = 0;
        for (qsizetype end = received_.indexOf('\n'); end >= 0; end = received_.indexOf('\n', start)) {
            result << received_.mid(start, end - start + 1);
            start = end + 1;
        }
        return result;
    }

    bool waitForClient(int timeoutMs = 5000)
    {
        return waitFor([&] { return !client_.isNull(); }, timeoutMs);
    }

    void write(const QByteArray& bytes)
    {
        client_->write(bytes);
        client_->flush();
    }

    void closeClient()
    {
        client_->disconnectFromHost();
    }

private:
    QTcpServer server_;
    QPointer<QTcpSocket> client_;
    QByteArray received_;
    bool listening_ = false;
};

} // namespace quokka::test
