// SPDX-License-Identifier: GPL-3.0-or-later
#include "testnet/HttpsServer.h"

#include <QSslSocket>
#include <QUrl>

namespace quokka::testnet {

namespace {
constexpr qsizetype kMaxRequestHead = 16 * 1024;

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}
} // namespace

HttpsServer::HttpsServer(const QSslConfiguration& tls, std::shared_ptr<RequestLog> log, QObject* parent)
    : QObject(parent), server_(this), log_(std::move(log))
{
    server_.setSslConfiguration(tls);
    // A client that never finishes its handshake must not pin a connection for ever.
    server_.setHandshakeTimeout(5000);
    connect(&server_, &QSslServer::pendingConnectionAvailable, this, &HttpsServer::acceptPending);
}

bool HttpsServer::listen(const QHostAddress& address, quint16 port, QString* error)
{
    if (server_.listen(address, port))
        return true;
    if (error)
        *error = QStringLiteral("HTTPS %1:%2: %3").arg(address.toString()).arg(port).arg(server_.errorString());
    return false;
}

quint16 HttpsServer::port() const
{
    return server_.serverPort();
}

void HttpsServer::route(const QString& path, Handler handler)
{
    routes_[path] = [handler = std::move(handler)](const HttpRequest&) { return handler(); };
}

void HttpsServer::route(const QString& path, RequestHandler handler)
{
    routes_[path] = std::move(handler);
}

void HttpsServer::routePrefix(const QString& prefix, RequestHandler handler)
{
    prefixRoutes_[prefix] = std::move(handler);
}

void HttpsServer::setOverride(const QString& path, const HttpResponse& response)
{
    overrides_[path] = response;
}

void HttpsServer::clearOverride(const QString& path)
{
    overrides_.erase(path);
}

void HttpsServer::acceptPending()
{
    while (server_.hasPendingConnections()) {
        auto* socket = qobject_cast<QSslSocket*>(server_.nextPendingConnection());
        if (!socket)
            continue;
        socket->setParent(this);
        auto pending = std::make_shared<Pending>();
        connect(socket, &QSslSocket::readyRead, this, [this, socket, pending] { readRequest(socket, *pending); });
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        if (socket->bytesAvailable() > 0)
            readRequest(socket, *pending);
    }
}

void HttpsServer::readRequest(QSslSocket* socket, Pending& pending)
{
    if (pending.answered) {
        socket->readAll();
        return;
    }
    pending.head += socket->readAll();
    const qsizetype headEnd = pending.head.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        if (pending.head.size() > kMaxRequestHead) {
            pending.answered = true;
            respond(socket, {431, "", "text/plain"});
        }
        return;
    }
    pending.answered = true;
    const QByteArray requestLine = pending.head.left(pending.head.indexOf("\r\n"));
    pending.head.clear();

    const QList<QByteArray> parts = requestLine.split(' ');
    if (parts.size() != 3 || !parts[2].startsWith("HTTP/1.")) {
        respond(socket, {400, "", "text/plain"});
        return;
    }
    const QString target = QString::fromLatin1(parts[1]);
    const QUrl url(target);
    const HttpRequest request{url.path(), url.query(QUrl::FullyEncoded), target};
    log_->append(request.path, request.target);
    respond(socket, answer(parts[0], request));
}

HttpResponse HttpsServer::answer(const QByteArray& method, const HttpRequest& request)
{
    if (method != "GET")
        return {405, "", "text/plain"};
    if (const auto it = overrides_.find(request.path); it != overrides_.end())
        return it->second;
    if (const auto it = routes_.find(request.path); it != routes_.end())
        return it->second(request);
    for (const auto& [prefix, handler] : prefixRoutes_) {
        if (request.path.startsWith(prefix))
            return handler(request);
    }
    return {404, "", "text/plain"};
}

void HttpsServer::respond(QSslSocket* socket, const HttpResponse& response)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    out += "Content-Type: " + response.contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    out += "Cache-Control: no-store\r\n";
    out += "Connection: close\r\n\r\n";
    out += response.body;
    socket->write(out);
    // Closes once everything written has gone out.
    socket->disconnectFromHost();
}

} // namespace quokka::testnet
