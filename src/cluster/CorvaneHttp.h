// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QNetworkRequest>
#include <QString>
#include <QUrl>
#include <chrono>
#include <optional>

class QNetworkReply;

namespace quokka {

class Services;

// What the spot feed and the spot form share: the service's addresses, the request with the one
// TLS set-up, and telling a whole HTTP answer from a failed transfer.

// corvane() + "/clusters/quokka/api/"
QUrl clusterFeedUrl(const Services& services);
// corvane() + "/api/crear-actividad/"
QUrl spotFormUrl(const Services& services);
// corvane() + "/clusters/": the cluster's page in the operator's browser.
QUrl clusterPageUrl(const Services& services);

// A request with the shared TLS set-up (the peer is always verified) that gives up when nothing
// moves for `timeout`.
QNetworkRequest corvaneRequest(const QUrl& url, const Services& services, std::chrono::milliseconds timeout);

// The status of a reply that arrived whole; nothing when the transfer failed (no route, refused,
// TLS handshake, time-out, aborted, or the connection closed before the answer was complete).
std::optional<int> corvaneStatus(const QNetworkReply& reply);

} // namespace quokka
