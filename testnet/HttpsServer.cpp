// SPDX-License-Identifier: GPL-3.0-or-later
#include "testnet/HttpsServer.h"

#include <QUrl>

namespace quokka::testnet {

// Chooses the answer to each request HttpsListener has read, with the listener's default size
// limits. answer() logs the request, refuses anything but GET, then tries an override, an exact
// route and the prefixes in that order, ending in 404. Paths are compared after QUrl has parsed
// the target, so the query plays no part in the choice.
HttpsServer::HttpsServer(const QSslConfiguration& tls, std::shared_ptr<RequestLog> log, QObject* parent)
    : QObject(parent),
      listener_(tls, QStringLiteral("HTTPS"), {}, [this](const RecordedRequest& request) { return answer(request); }, this),
      log_(std::move(log))
{
}

bool HttpsServer::listen(const QHostAddress& address, quint16 port, QString* error)
{
    return listener_.listen(address, port, error);
}

quint16 HttpsServer::port() const
{
    return listener_.port();
}

void HttpsServer::route(const QString& path, Handler handler)
{
    // Wrapped to ignore the request, so that both kinds of handler share one table; a second route
    // for the same path replaces the first.
    routes_[path] = [handler = std::move(handler)](const HttpRequest&) { return handler(); };
}

void HttpsServer::route(const QString& path, RequestHandler handler)
{
    routes_[path] = std::move(handler);
}

void HttpsServer::routePrefix(const QString& prefix, RequestHandler handler)
{
    prefixRoutes_[prefix] = std::move(handler);
}

void HttpsServer::setOverride(const QString& path, const HttpResponse& response)
{
    overrides_[path] = response;
}

void HttpsServer::clearOverride(const QString& path)
{
    overrides_.erase(path);
}

HttpResponse HttpsServer::answer(const RecordedRequest& received)
{
    const QString target = QString::fromLatin1(received.target);
    const QUrl url(target);
    const HttpRequest request{url.path(), url.query(QUrl::FullyEncoded), target};
    // Comes before the method check, so refused requests are logged too.
    log_->append(request.path, request.target);
    if (received.method != "GET")
        return {405, "", "text/plain"};
    if (const auto it = overrides_.find(request.path); it != overrides_.end())
        return it->second;
    if (const auto it = routes_.find(request.path); it != routes_.end())
        return it->second(request);
    // The map runs in ascending order and the first match wins: with "/a" and "/a/b" registered,
    // "/a" answers "/a/b/c".
    for (const auto& [prefix, handler] : prefixRoutes_) {
        if (request.path.startsWith(prefix))
            return handler(request);
    }
    return {404, "", "text/plain"};
}

} // namespace quokka::testnet
