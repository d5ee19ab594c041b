// SPDX-License-Identifier: GPL-3.0-or-later
#include "rooms/DirectoryHttp.h"

#include "config/Services.h"

#include <QNetworkReply>
#include <cstdio>

namespace quokka {

// Builds the addresses and requests for the JSON loads and tells an HTTP answer from none.
// roomDirectoryUrl goes through masterApiUrl, so both return an empty URL for an unusable host.
QUrl masterListUrl(const Services& services)
{
    return QUrl(services.directory() + QStringLiteral("/masters.json"));
}

QUrl roomDirectoryUrl(const Services& services, const QString& masterHost)
{
    return masterApiUrl(services, masterHost, QStringLiteral("/api/rooms4.json"));
}

QUrl masterApiUrl(const Services& services, const QString& masterHost, const QString& path)
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    // StrictMode refuses a bad name instead of correcting it: "a/b" leaves the host empty, which
    // the next test catches.
    url.setHost(masterHost.trimmed(), QUrl::StrictMode);
    if (url.host().isEmpty())
        return {};
    // 443 is the default for https and stays out of the URL; 8443 would be added as ":8443".
    if (services.masterHttpsPort() != 443)
        url.setPort(services.masterHttpsPort());
    url.setPath(path);
    return url;
}

QNetworkRequest directoryRequest(const QUrl& url, const Services& services, std::chrono::milliseconds timeout)
{
    QNetworkRequest request(url);
    request.setSslConfiguration(services.sslConfiguration());
    request.setRawHeader("Accept", "application/json");
    request.setTransferTimeout(int(timeout.count()));
    return request;
}

std::optional<int> answeredStatus(const QNetworkReply& reply)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A 404 is still an answer and is returned as 404.
    if (!status.isValid())
        return std::nullopt;
    return status.toInt();
}

void printConnectionFailure(const QString& resource)
{
    const QByteArray line = "Failed to establish a new connection with " + resource.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, std::size_t(line.size()), stdout);
    // Flushed so that the line appears at once even when stdout is buffered.
    std::fflush(stdout);
}

} // namespace quokka
