// SPDX-License-Identifier: GPL-3.0-or-later
#include "testnet/LogbookServer.h"

#include <QSslSocket>

namespace quokka::testnet {

namespace {
constexpr qsizetype kMaxRequestHead = 64 * 1024;
constexpr qsizetype kMaxRequestBody = 4 * 1024 * 1024;
} // namespace

LogbookServer::LogbookServer(const QSslConfiguration& tls, std::shared_ptr<LogbookServices> services, QObject* parent)
    : QObject(parent), server_(this), services_(std::move(services))
{
    server_.setSslConfiguration(tls);
    server_.setHandshakeTimeout(5000);
    connect(&server_, &QSslServer::pendingConnectionAvailable, this, &LogbookServer::acceptPending);
}

bool LogbookServer::listen(const QHostAddress& address, quint16 port, QString* error)
{
    if (server_.listen(address, port))
        return true;
    if (error)
        *error = QStringLiteral("logbook HTTPS %1:%2: %3").arg(address.toString()).arg(port).arg(server_.errorString());
    return false;
}

quint16 LogbookServer::port() const
{
    return server_.serverPort();
}

void LogbookServer::acceptPending()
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

void LogbookServer::readRequest(QSslSocket* socket, Pending& pending)
{
    if (pending.answered) {
        socket->readAll();
        return;
    }
    pending.bytes += socket->readAll();
    const qsizetype headEnd = pending.bytes.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        if (pending.bytes.size() > kMaxRequestHead) {
            pending.answered = true;
            respond(socket, {431, "", "text/plain"});
        }
        return;
    }

    RecordedRequest request;
    const QList<QByteArray> lines = pending.bytes.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1.")) {
        pending.answered = true;
        respond(socket, {400, "", "text/plain"});
        return;
    }
    request.method = requestLine[0];
    const QByteArray& target = requestLine[1];
    const qsizetype question = target.indexOf('?');
    request.path = question < 0 ? target : target.left(question);
    request.query = question < 0 ? QByteArray() : target.mid(question + 1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    bool numeric = true;
    const QByteArray lengthText = request.headers.value("content-length", "0");
    const qsizetype length = lengthText.toLongLong(&numeric);
    if (!numeric || length < 0 || length > kMaxRequestBody) {
        pending.answered = true;
        respond(socket, {400, "", "text/plain"});
        return;
    }
    if (pending.bytes.size() < headEnd + 4 + length)
        return; // the body is still coming
    request.body = pending.bytes.mid(headEnd + 4, length);
    pending.answered = true;
    pending.bytes.clear();

    const ServiceAnswer answer = services_->answer(request);
    if (answer.dropConnection) {
        socket->abort();
        return;
    }
    respond(socket, answer.response);
}

void LogbookServer::respond(QSslSocket* socket, const HttpResponse& response)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + " Status\r\n";
    out += "Content-Type: " + response.contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    out += response.body;
    socket->write(out);
    socket->disconnectFromHost();
}

} // namespace quokka::testnet
