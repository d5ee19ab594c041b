// SPDX-License-Identifier: GPL-3.0-or-later
#include "cluster/CorvaneHttp.h"

#include "config/Services.h"

#include <QNetworkReply>

namespace quokka {
namespace {

QUrl serviceUrl(const Services& services, const char* path)
{
    return QUrl(services.corvane() + QLatin1String(path));
}

// Errors below this are the transfer's own (connection, TLS, time-out, proxy); from here on they
// only restate an HTTP status that did arrive.
constexpr int kFirstStatusError = QNetworkReply::ContentAccessDenied;

} // namespace

QUrl clusterFeedUrl(const Services& services)
{
    return serviceUrl(services, "/clusters/quokka/api/");
}

QUrl spotFormUrl(const Services& services)
{
    return serviceUrl(services, "/api/crear-actividad/");
}

QUrl clusterPageUrl(const Services& services)
{
    return serviceUrl(services, "/clusters/");
}

QNetworkRequest corvaneRequest(const QUrl& url, const Services& services, std::chrono::milliseconds timeout)
{
    QNetworkRequest request(url);
    request.setSslConfiguration(services.sslConfiguration());
    request.setTransferTimeout(int(timeout.count()));
    return request;
}

std::optional<int> corvaneStatus(const QNetworkReply& reply)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return std::nullopt;
    const QNetworkReply::NetworkError error = reply.error();
    if (error != QNetworkReply::NoError && int(error) < kFirstStatusError)
        return std::nullopt;
    return status.toInt();
}

} // namespace quokka
