// SPDX-License-Identifier: GPL-3.0-or-later
#include "testnet/CorvaneService.h"

namespace quokka::testnet {

// Joins the HTTPS listener to the scripted control: a request read by listener_ goes to answer(),
// which asks control_ for the response. listen() has to succeed first, because it fills base_,
// from which redirect targets are built. An empty response passes through unchanged, as the sign
// to drop the connection.
CorvaneService::CorvaneService(const QSslConfiguration& tls, std::shared_ptr<CorvaneControl> control, QObject* parent)
    : QObject(parent),
      control_(std::move(control)),
      listener_(tls, QStringLiteral("Corvane HTTPS"), {},
                [this](const RecordedRequest& request) { return answer(request); }, this)
{
}

bool CorvaneService::listen(const QHostAddress& address, quint16 port, QString* error)
{
    if (!listener_.listen(address, port, error))
        return false;
    base_.setScheme(QStringLiteral("https"));
    base_.setHost(address.toString());
    base_.setPort(listener_.port());
    return true;
}

std::optional<HttpResponse> CorvaneService::answer(const RecordedRequest& request) const
{
    // Drops the query, so "/a?x=1" is matched and logged as "/a".
    const QString path = QUrl(QString::fromLatin1(request.target)).path();
    std::optional<HttpResponse> response =
        control_->respond(request.method, path, request.headers.value("content-type"), request.body);
    if (response && response->status >= 300 && response->status < 400) {
        // Works on a copy, so base_ keeps only scheme, host and port.
        QUrl location = base_;
        location.setPath(QLatin1String(CorvaneControl::kRedirectPath));
        response->location = location.toEncoded();
    }
    return response;
}

} // namespace quokka::testnet
