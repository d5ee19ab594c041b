// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "testnet/HttpRequestReader.h"
#include "testnet/HttpResponse.h"
#include "testnet/RecordedRequest.h"

#include <QHostAddress>
#include <QObject>
#include <QSslConfiguration>
#include <QSslServer>
#include <functional>
#include <optional>

class QSslSocket;

namespace quokka::testnet {

// An HTTP/1.1 server over TLS that reads one whole request per connection and answers it with
// what its handler returns: the common ground of every web service of the network. Lives on the
// network thread.
class HttpsListener : public QObject {
    Q_OBJECT
public:
    // No answer drops the connection without a word, as a failing server might.
    using Handler = std::function<std::optional<HttpResponse>(const RecordedRequest&)>;

    // `name` only tells listen errors apart.
    HttpsListener(const QSslConfiguration& tls, QString name, HttpRequestReader::Limits limits, Handler handler,
                  QObject* parent = nullptr);

    bool listen(const QHostAddress& address, quint16 port, QString* error);
    quint16 port() const;
    // For connections accepted from now on (e.g. a certificate the client does not trust).
    void setTlsConfiguration(const QSslConfiguration& tls);

private:
    void acceptPending();
    void read(QSslSocket* socket, HttpRequestReader& reader);
    static void respond(QSslSocket* socket, const HttpResponse& response);

    QSslServer server_;
    QString name_;
    HttpRequestReader::Limits limits_;
    Handler handler_;
};

} // namespace quokka::testnet
