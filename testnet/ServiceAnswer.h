// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "testnet/HttpResponse.h"

namespace quokka::testnet {

// How a scripted service answers one request: an HTTP response, or the connection dropped once
// the request has been read.
struct ServiceAnswer {
    HttpResponse response;
    bool dropConnection = false;

    static ServiceAnswer reply(int status, QByteArray body, QByteArray contentType = "text/html")
    {
        return {{status, std::move(body), std::move(contentType)}, false};
    }
    static ServiceAnswer dropped() { return {{}, true}; }
};

} // namespace quokka::testnet
