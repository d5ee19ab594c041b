// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "testnet/LogbookServices.h"

#include <QHostAddress>
#include <QObject>
#include <QSslConfiguration>
#include <QSslServer>
#include <memory>

class QSslSocket;

namespace quokka::testnet {

// The HTTPS server behind LogbookServices: reads whole requests (head and Content-Length body),
// one per connection, and answers as the services are scripted. Lives on the network thread.
class LogbookServer : public QObject {
    Q_OBJECT
public:
    LogbookServer(const QSslConfiguration& tls, std::shared_ptr<LogbookServices> services, QObject* parent = nullptr);

    bool listen(const QHostAddress& address, quint16 port, QString* error);
    quint16 port() const;

private:
    struct Pending {
        QByteArray bytes;
        bool answered = false;
    };
    void acceptPending();
    void readRequest(QSslSocket* socket, Pending& pending);
    static void respond(QSslSocket* socket, const HttpResponse& response);

    QSslServer server_;
    std::shared_ptr<LogbookServices> services_;
};

} // namespace quokka::testnet
