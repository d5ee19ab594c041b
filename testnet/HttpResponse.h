// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace quokka::testnet {

struct HttpResponse {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    QByteArray location = {}; // sent as a Location header when not empty (redirections)
};

} // namespace quokka::testnet
