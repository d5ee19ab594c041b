// SPDX-License-Identifier: GPL-3.0-or-later
#include "testnet/LogbookServer.h"

namespace quokka::testnet {

// Connects an HttpsListener to the scripted LogbookServices: each whole request goes to
// services_->answer(), whose result is sent as it stands. Heads may reach 64 KiB and bodies 4 MiB.
LogbookServer::LogbookServer(const QSslConfiguration& tls, std::shared_ptr<LogbookServices> services, QObject* parent)
    : QObject(parent),
      services_(std::move(services)),
      listener_(tls, QStringLiteral("logbook HTTPS"), {64 * 1024, 4 * 1024 * 1024},
                [this](const RecordedRequest& request) -> std::optional<HttpResponse> {
                    const ServiceAnswer answer = services_->answer(request);
                    // An empty optional makes the listener abort the connection, so the client
                    // gets no status at all.
                    if (answer.dropConnection)
                        return std::nullopt;
                    return answer.response;
                },
                this)
{
}

bool LogbookServer::listen(const QHostAddress& address, quint16 port, QString* error)
{
    return listener_.listen(address, port, error);
}

quint16 LogbookServer::port() const
{
    return listener_.port();
}

} // namespace quokka::testnet
