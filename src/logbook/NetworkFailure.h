// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QNetworkReply>

namespace quokka {

// True for the failures that mean the service could not be reached at all (name lookup, refused
// or dropped connection, TLS handshake, proxy), as opposed to a failure once it answered.
bool isUnreachable(QNetworkReply::NetworkError error);

} // namespace quokka
