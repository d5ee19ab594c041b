// SPDX-License-Identifier: GPL-3.0-or-later
#include "cluster/CorvaneHttp.h"

#include "config/Services.h"
#include "base/ReplyStatus.h"

#include <QNetworkReply>

namespace quokka {
namespace {

// Builds the service's addresses by appending a fixed path to the configured base, and the request
// that carries the shared TLS set-up and time limit. The parts are joined as plain text, so each
// path brings its own leading slash.
QUrl serviceUrl(const Services& services, const char* path)
{
    return QUrl(services.corvane() + QLatin1String(path));
}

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
    // The limit is passed as a count of milliseconds, so 30 seconds goes in as 30000.
    request.setTransferTimeout(int(timeout.count()));
    return request;
}

std::optional<int> corvaneStatus(const QNetworkReply& reply)
{
    return wholeAnswerStatus(reply);
}

} // namespace quokka
