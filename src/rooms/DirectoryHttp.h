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

// What the master-list and room-directory loads share: addresses, the request, and telling a host
// that answered (with any status) from one that could not be reached.

QUrl masterListUrl(const Services& services);
// https://<host>[:master_https_port]/api/rooms4.json; invalid when `masterHost` is no host name
// or address, so a bad setting never becomes part of another URL.
QUrl roomDirectoryUrl(const Services& services, const QString& masterHost);
// https://<host>[:master_https_port]<path> for any of a master's web feeds; invalid as above.
QUrl masterApiUrl(const Services& services, const QString& masterHost, const QString& path);

// A GET with the shared TLS set-up (the peer is always verified) that gives up when nothing moves
// for `timeout`.
QNetworkRequest directoryRequest(const QUrl& url, const Services& services, std::chrono::milliseconds timeout);

// The status the host answered with, or nothing when no HTTP answer came (no route, refused,
// TLS handshake failed, timed out, aborted).
std::optional<int> answeredStatus(const QNetworkReply& reply);

// The console line for a resource whose host could not be reached, e.g. "masters.json".
void printConnectionFailure(const QString& resource);

} // namespace quokka
