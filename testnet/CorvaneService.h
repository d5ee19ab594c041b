// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "testnet/CorvaneControl.h"

#include <QHostAddress>
#include <QObject>
#include <QSslConfiguration>
#include <QSslServer>
#include <QUrl>
#include <memory>

class QSslSocket;

namespace quokka::testnet {

// The stand-in Corvane service: an HTTP/1.1 server over TLS that reads GET and POST requests
// (with a Content-Length body), one per connection, and answers as its CorvaneControl says.
// Lives on the network thread.
class CorvaneService : public QObject {
    Q_OBJECT
public:
    CorvaneService(const QSslConfiguration& tls, std::shared_ptr<CorvaneControl> control, QObject* parent = nullptr);

    bool listen(const QHostAddress& address, quint16 port, QString* error);

private:
    struct Pending {
        QByteArray received;
        bool answered = false;
    };
    void acceptPending();
    void readRequest(QSslSocket* socket, Pending& pending);
    void respond(QSslSocket* socket, const HttpResponse& response) const;

    QSslServer server_;
    std::shared_ptr<CorvaneControl> control_;
    QUrl base_;
};

} // namespace quokka::testnet
