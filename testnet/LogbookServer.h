// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "testnet/HttpsListener.h"
#include "testnet/LogbookServices.h"

#include <QHostAddress>
#include <QObject>
#include <QSslConfiguration>
#include <memory>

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
    std::shared_ptr<LogbookServices> services_;
    HttpsListener listener_;
};

} // namespace quokka::testnet
