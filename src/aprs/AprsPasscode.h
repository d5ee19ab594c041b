// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace quokka {

// The APRS-IS passcode of a callsign: the well-known 15-bit hash over the callsign without its SSID,
// upper case. Servers accept a login only with it (NOCALL gives 12960, N0CALL 13023).
int aprsPasscode(const QString& callsign);

} // namespace quokka
