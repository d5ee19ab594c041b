// SPDX-License-Identifier: GPL-3.0-or-later
#include "testnet/HttpsListener.h"

#include <QSslSocket>
#include <QTimer>
#include <memory>

namespace quokka::testnet {

namespace {

// Turns each accepted TLS connection into one request and one answer. acceptPending() gives every
// socket its own HttpRequestReader, read() feeds it until the request is whole or refused, and
// respond() writes the handler's answer in the delivery it asks for. The handler runs on the
// listener's thread in the middle of a socket signal, so a slow one holds up every other
// connection. A refused request gets its status without the handler being called.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 413: return "Payload Too Large";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

} // namespace

HttpsListener::HttpsListener(const QSslConfiguration& tls, QString name, HttpRequestReader::Limits limits,
                             Handler handler, QObject* parent)
    : QObject(parent), server_(this), name_(std::move(name)), limits_(limits), handler_(std::move(handler))
{
    server_.setSslConfiguration(tls);
    // A client that never finishes its handshake must not pin a connection for ever.
    server_.setHandshakeTimeout(5000);
    connect(&server_, &QSslServer::pendingConnectionAvailable, this, &HttpsListener::acceptPending);
}

bool HttpsListener::listen(const QHostAddress& address, quint16 port, QString* error)
{
    if (server_.listen(address, port))
        return true;
    // The caller may pass null when it does not want the text.
    if (error)
        *error = QStringLiteral("%1 %2:%3: %4").arg(name_, address.toString()).arg(port).arg(server_.errorString());
    return false;
}

quint16 HttpsListener::port() const
{
    return server_.serverPort();
}

void HttpsListener::acceptPending()
{
    // Takes everything that is queued, since several connections may be waiting by the time the
    // signal is handled.
    while (server_.hasPendingConnections()) {
        auto* socket = qobject_cast<QSslSocket*>(server_.nextPendingConnection());
        if (!socket)
            continue;
        // The server owns the sockets it hands out; from here the listener does.
        socket->setParent(this);
        // The readyRead lambda holds the shared pointer, so the reader lives as long as its
        // socket's connection and no other connection sees its state.
        auto reader = std::make_shared<HttpRequestReader>(limits_);
        connect(socket, &QSslSocket::readyRead, this, [this, socket, reader] { read(socket, *reader); });
        // Deletion has to be deferred: respond() and abort() can disconnect the socket while
        // read() is still running inside one of its signals.
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        // Bytes that arrived before readyRead was connected will not be signalled again; without
        // this call a client that sent its whole request at once could wait for ever.
        if (socket->bytesAvailable() > 0)
            read(socket, *reader);
    }
}

void HttpsListener::read(QSslSocket* socket, HttpRequestReader& reader)
{
    if (reader.state() != HttpRequestReader::State::Incomplete) {
        socket->readAll(); // one request per connection: the answer is on its way
        return;
    }
    switch (reader.add(socket->readAll())) {
    case HttpRequestReader::State::Incomplete:
        return;
    case HttpRequestReader::State::Failed:
        // The reader has already chosen the status, such as 431 for a head over the limit.
        respond(socket, {reader.failureStatus(), "", "text/plain"});
        return;
    case HttpRequestReader::State::Complete:
        break;
    }
    // A handler that returns nothing makes the client see a broken connection instead of any HTTP
    // status.
    if (const std::optional<HttpResponse> answer = handler_(reader.request()))
        respond(socket, *answer);
    else
        socket->abort();
}

void HttpsListener::respond(QSslSocket* socket, const HttpResponse& response)
{
    using Delivery = HttpResponse::Delivery;
    QByteArray body = response.body;
    // The drip below takes its position modulo the body size, so an empty body would divide by
    // zero.
    if (response.delivery == Delivery::Trickle && body.isEmpty())
        body = QByteArray(64, ' ');
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    if (!response.location.isEmpty())
        out += "Location: " + response.location + "\r\n";
    out += "Content-Type: " + response.contentType + "\r\n";
    // A trickle promises far more than it will ever send.
    const qsizetype promised = response.delivery == Delivery::Trickle ? qsizetype(1) << 30 : body.size();
    // For the broken deliveries this is still the full size, which is how a client can tell that
    // it has not received everything: a 101-byte body is announced as 101 and cut after 50.
    out += "Content-Length: " + QByteArray::number(promised) + "\r\n";
    out += "Cache-Control: no-store\r\n";
    out += "Connection: close\r\n\r\n";
    switch (response.delivery) {
    case Delivery::Whole:
        socket->write(out + body);
        // Closes once everything written has gone out.
        socket->disconnectFromHost();
        return;
    case Delivery::CutShort:
        socket->write(out + body.left(body.size() / 2));
        socket->flush();
        // Give the bytes a moment to leave, then drop the TCP connection under the TLS session.
        QTimer::singleShot(50, socket, [socket] { socket->abort(); });
        return;
    case Delivery::Stalled:
        // Neither closes the socket nor starts a timer, so the connection stays until the client
        // gives up or the listener is destroyed.
        socket->write(out + body.left(body.size() / 2));
        return;
    case Delivery::Trickle: {
        socket->write(out);
        // As a child of the socket, the timer stops and goes away with the connection.
        auto* drip = new QTimer(socket);
        drip->setInterval(1000);
        // The lambda keeps its own copy of the body and its own count, and starts over at the end:
        // with 3 bytes, the fourth tick sends byte 0 again.
        QObject::connect(drip, &QTimer::timeout, socket, [socket, body, sent = qsizetype(0)]() mutable {
            socket->write(body.mid(sent % body.size(), 1));
            ++sent;
        });
        drip->start();
        return;
    }
    }
}

void HttpsListener::setTlsConfiguration(const QSslConfiguration& tls)
{
    server_.setSslConfiguration(tls);
}

} // namespace quokka::testnet
