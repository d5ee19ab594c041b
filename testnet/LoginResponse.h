// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

namespace quokka::testnet {

// How a master answers a LOGIN.
struct LoginResponse {
    enum class Kind { Accept, Silent, Refuse };

    Kind kind = Kind::Accept;
    quint8 reason = 0; // REFU byte 4: 1 incorrect code, 2 user code, 3 upgrade needed; any value goes

    static LoginResponse accept() { return {Kind::Accept, 0}; }
    static LoginResponse silent() { return {Kind::Silent, 0}; }
    static LoginResponse refuse(quint8 reason) { return {Kind::Refuse, reason}; }
};

} // namespace quokka::testnet
