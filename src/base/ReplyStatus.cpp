// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/ReplyStatus.h"

#include <QNetworkReply>

namespace quokka {
namespace {

// Errors below this are the transfer's own (connection, TLS, time-out, proxy); from here on they
// only restate an HTTP status that did arrive.
constexpr int kFirstStatusError = QNetworkReply::ContentAccessDenied;

} // namespace

std::optional<int> wholeAnswerStatus(const QNetworkReply& reply)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return std::nullopt;
    const QNetworkReply::NetworkError error = reply.error();
    if (error != QNetworkReply::NoError && int(error) < kFirstStatusError)
        return std::nullopt;
    return status.toInt();
}

void abandonReply(QPointer<QNetworkReply>& reply, QObject* listener)
{
    if (reply.isNull())
        return;
    QNetworkReply* abandoned = reply;
    reply.clear();
    abandoned->disconnect(listener);
    abandoned->abort();
    abandoned->deleteLater();
}

} // namespace quokka
