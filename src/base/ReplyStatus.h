// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <optional>

class QNetworkReply;
class QObject;

namespace quokka {

// The status of a reply that arrived whole; nothing when the transfer failed (no route, refused,
// TLS handshake, time-out, aborted, or the connection closed before the answer was complete).
std::optional<int> wholeAnswerStatus(const QNetworkReply& reply);

// A request given up: `listener` hears nothing more of it, the transfer is aborted and the reply
// deleted later; `reply` is left empty. Nothing happens when it is empty already.
void abandonReply(QPointer<QNetworkReply>& reply, QObject* listener);

} // namespace quokka
