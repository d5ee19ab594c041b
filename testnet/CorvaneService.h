// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "testnet/CorvaneControl.h"
#include "testnet/HttpsListener.h"

#include <QHostAddress>
#include <QObject>
#include <QSslConfiguration>
#include <QUrl>
#include <memory>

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
    std::optional<HttpResponse> answer(const RecordedRequest& request) const;

    std::shared_ptr<CorvaneControl> control_;
    HttpsListener listener_;
    QUrl base_;
};

} // namespace quokka::testnet
