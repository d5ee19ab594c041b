// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace quokka::testnet {

// What the APRS-IS server made of a client's "user … pass … vers …" line.
struct AprsIsLogin {
    QString call;
    QString passcode; // as sent
    QString software; // what follows "vers"
    bool verified = false;
};

} // namespace quokka::testnet
