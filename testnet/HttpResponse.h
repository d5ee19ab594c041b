// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace quokka::testnet {

struct HttpResponse {
    // How the answer reaches the client: whole, or the ways a failing server or path breaks it.
    enum class Delivery {
        Whole,
        CutShort, // headers and half the body, then the connection torn down without a TLS close
        Stalled,  // headers and half the body, then nothing more on an open connection
        Trickle,  // headers, then one byte of the body a second, for ever: never idle, never done
    };

    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    QByteArray location = {}; // sent as a Location header when not empty (redirections)
    Delivery delivery = Delivery::Whole;
};

} // namespace quokka::testnet
