// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace quokka::testnet {

// The APRS-IS passcode of a callsign: the usual 15-bit hash of the callsign without its SSID,
// upper-cased. Written here apart from the client's, so that the server judges the client's.
int aprsIsPasscode(const QString& callsign);

} // namespace quokka::testnet
