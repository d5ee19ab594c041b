// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace quokka::testnet {

// What a route sees of a GET request.
struct HttpRequest {
    QString path;   // as QUrl::path() gives it
    QString query;  // without the '?', still percent-encoded
    QString target; // the request target exactly as sent
};

} // namespace quokka::testnet
