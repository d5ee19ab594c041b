// SPDX-License-Identifier: GPL-3.0-or-later
#include "testnet/CorvaneService.h"

#include <QSslSocket>

namespace quokka::testnet {

namespace {
constexpr qsizetype kMaxHead = 16 * 1024;
constexpr qsizetype kMaxBody = 64 * 1024;

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 413: return "Payload Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// The value of one header (name without regard to case) in a request head, trimmed.
QByteArray headerValue(const QByteArray& head, const QByteArray& name)
{
    const QList<QByteArray> lines = head.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}
} // namespace

CorvaneService::CorvaneService(const QSslConfiguration& tls, std::shared_ptr<CorvaneControl> control, QObject* parent)
    : QObject(parent), server_(this), control_(std::move(control))
{
    server_.setSslConfiguration(tls);
    server_.setHandshakeTimeout(5000);
    connect(&server_, &QSslServer::pendingConnectionAvailable, this, &CorvaneService::acceptPending);
}

bool CorvaneService::listen(const QHostAddress& address, quint16 port, QString* error)
{
    if (!server_.listen(address, port)) {
        if (error)
            *error = QStringLiteral("Corvane HTTPS %1:%2: %3").arg(address.toString()).arg(port).arg(server_.errorString());
        return false;
    }
    base_.setScheme(QStringLiteral("https"));
    base_.setHost(address.toString());
    base_.setPort(server_.serverPort());
    return true;
}

void CorvaneService::acceptPending()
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

void CorvaneService::readRequest(QSslSocket* socket, Pending& pending)
{
    if (pending.answered) {
        socket->readAll();
        return;
    }
    pending.received += socket->readAll();
    const qsizetype headEnd = pending.received.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        if (pending.received.size() > kMaxHead) {
            pending.answered = true;
            respond(socket, {400, "", "text/plain"});
        }
        return;
    }
    const QByteArray head = pending.received.left(headEnd);
    bool lengthOk = true;
    const QByteArray lengthText = headerValue(head, "content-length");
    const qsizetype length = lengthText.isEmpty() ? 0 : lengthText.toLongLong(&lengthOk);
    if (!lengthOk || length < 0 || length > kMaxBody) {
        pending.answered = true;
        respond(socket, {413, "", "text/plain"});
        return;
    }
    if (pending.received.size() < headEnd + 4 + length)
        return; // the rest of the body is still on its way
    pending.answered = true;

    const QByteArray body = pending.received.mid(headEnd + 4, length);
    const QList<QByteArray> parts = head.left(head.indexOf("\r\n")).split(' ');
    if (parts.size() != 3 || !parts[2].startsWith("HTTP/1.")) {
        respond(socket, {400, "", "text/plain"});
        return;
    }
    const QString path = QUrl(QString::fromLatin1(parts[1])).path();
    const std::optional<HttpResponse> answer = control_->respond(parts[0], path, headerValue(head, "content-type"), body);
    if (!answer) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    respond(socket, *answer);
}

void CorvaneService::respond(QSslSocket* socket, const HttpResponse& response) const
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    if (response.status >= 300 && response.status < 400) {
        QUrl location = base_;
        location.setPath(QLatin1String(CorvaneControl::kRedirectPath));
        out += "Location: " + location.toEncoded() + "\r\n";
    }
    out += "Content-Type: " + response.contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    out += "Cache-Control: no-store\r\n";
    out += "Connection: close\r\n\r\n";
    out += response.body;
    socket->write(out);
    socket->disconnectFromHost();
}

} // namespace quokka::testnet
