// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <deque>
#include <memory>

namespace quokka::test {

// A small HTTP/1.1 responder on 127.0.0.1 for the upload tests: it records every request and
// answers each with the next scripted response (200 with an empty body when none is left).
class LocalHttpServer {
public:
    struct Request {
        QByteArray method;
        QByteArray target; // path and query, as sent
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;

        // Cuts at the first '?', or returns the whole target when there is none: "/up?a=1" gives
        // "/up".
        QByteArray path() const { return target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?')); }
    };
    struct Response {
        int status = 200;
        QByteArray body;
    };

    LocalHttpServer()
    {
        // Port 0 lets the system pick a free port, which baseAddress() reads back, so no fixed
        // port can clash with another program.
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            // One signal can stand for several waiting connections, so the queue is drained.
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                // A request may arrive in pieces. Each connection gathers its own bytes here, and
                // the lambda's copy of the pointer keeps them between signals.
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                    *buffer += socket->readAll();
                    serve(socket, *buffer);
                });
                // The socket is freed from the event loop, because deleting it inside its own
                // signal would pull it away from code still running.
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QString baseAddress() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }

    void respond(int status, const QByteArray& body) { responses_.push_back({status, body}); }

    // Decodes "a=1&b=2" the way a web form is read: '+' is a blank, then percent-decoding.
    static QMap<QByteArray, QString> formFields(const QByteArray& encoded, QList<QByteArray>* order = nullptr)
    {
        QMap<QByteArray, QString> fields;
        for (const QByteArray& pair : encoded.split('&')) {
            const qsizetype equals = pair.indexOf('=');
            QByteArray value = pair.mid(equals + 1);
            // This must come before percent-decoding, or a coded plus would turn into a blank:
            // "1%2B2+3" gives "1+2 3".
            value.replace('+', ' ');
            fields.insert(pair.left(equals), QUrl::fromPercentEncoding(value));
            // The map sorts by name and keeps the last value of a repeated one; this list keeps
            // the sent order and the repeats.
            if (order)
                order->append(pair.left(equals));
        }
        return fields;
    }

    QList<Request> requests;

private:
    // Runs on every arrival with all bytes so far, and returns without effect until the request is
    // complete.
    void serve(QTcpSocket* socket, QByteArray& buffer)
    {
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        Request request;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.method = requestLine.value(0);
        request.target = requestLine.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        const qsizetype length = request.headers.value("content-length", "0").toLongLong();
        // The 4 is the blank line's "\r\n\r\n": with headerEnd 100 and a length of 20, 124 bytes
        // are needed.
        if (buffer.size() < headerEnd + 4 + length)
            return;
        request.body = buffer.mid(headerEnd + 4, length);
        // Emptied so that a later arrival on this socket cannot record and answer the same request
        // twice.
        buffer.clear();
        requests.append(request);

        const Response response = responses_.empty() ? Response{} : responses_.front();
        if (!responses_.empty())
            responses_.pop_front();
        socket->write("HTTP/1.1 " + QByteArray::number(response.status) + " Status\r\nContent-Type: text/html\r\n"
                      + "Content-Length: " + QByteArray::number(response.body.size())
                      + "\r\nConnection: close\r\n\r\n" + response.body);
        // Closes only after the pending answer is written, as "Connection: close" announced.
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    std::deque<Response> responses_;
};

} // namespace quokka::test
