// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

class QNetworkReply;

namespace quokka {

// The status of a reply that arrived whole; nothing when the transfer failed (no route, refused,
// TLS handshake, time-out, aborted, or the connection closed before the answer was complete).
std::optional<int> wholeAnswerStatus(const QNetworkReply& reply);

} // namespace quokka
