// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "testnet/HttpRequest.h"
#include "testnet/HttpResponse.h"
#include "testnet/HttpsListener.h"
#include "testnet/RequestLog.h"

#include <QHostAddress>
#include <QObject>
#include <QSslConfiguration>
#include <functional>
#include <map>
#include <memory>

namespace quokka::testnet {

// A small HTTP/1.1 server over TLS that answers GET requests for a few fixed paths (or paths under
// a prefix), one request per connection. Lives on the network thread.
class HttpsServer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<HttpResponse()>;
    using RequestHandler = std::function<HttpResponse(const HttpRequest&)>;

    HttpsServer(const QSslConfiguration& tls, std::shared_ptr<RequestLog> log, QObject* parent = nullptr);

    bool listen(const QHostAddress& address, quint16 port, QString* error);
    quint16 port() const;
    void setTlsConfiguration(const QSslConfiguration& tls) { listener_.setTlsConfiguration(tls); }

    void route(const QString& path, Handler handler);
    void route(const QString& path, RequestHandler handler);
    // Every path that starts with `prefix` and has no exact route of its own.
    void routePrefix(const QString& prefix, RequestHandler handler);
    // Serve this answer for the path instead of the route's, until cleared.
    void setOverride(const QString& path, const HttpResponse& response);
    void clearOverride(const QString& path);

private:
    HttpResponse answer(const RecordedRequest& received);

    HttpsListener listener_;
    std::shared_ptr<RequestLog> log_;
    std::map<QString, RequestHandler> routes_;
    std::map<QString, RequestHandler> prefixRoutes_;
    std::map<QString, HttpResponse> overrides_;
};

} // namespace quokka::testnet
