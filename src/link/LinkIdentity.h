// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/Settings.h"

#include <QString>
#include <cstdint>

namespace quokka {

// Who this client is on the link, fixed for a session (settings cannot change while connected).
struct LinkIdentity {
    QString callsign;   // `callsign`
    QString passCode;   // `pass_code`, the access code: sent in LOGIN only, never shown or logged
    QString roomMessage;    // room message sent in PMSG
    std::int64_t dmrId = 0;

    static LinkIdentity fromSettings(const Settings& settings)
    {
        return {settings.callsign, settings.accessCode, settings.roomMessage, settings.dmrId};
    }
};

} // namespace quokka
