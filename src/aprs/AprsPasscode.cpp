// SPDX-License-Identifier: GPL-3.0-or-later
#include "aprs/AprsPasscode.h"

namespace quokka {

// XORs the callsign's bytes into a 16-bit value, those at even positions into the high byte and
// those at odd positions into the low one, then masks off the top bit so that the result lies
// between 0 and 32767.
int aprsPasscode(const QString& callsign)
{
    const QByteArray base = callsign.section(QLatin1Char('-'), 0, 0).toUpper().toLatin1();
    int hash = 0x73e2;
    for (qsizetype i = 0; i < base.size(); ++i) {
        // Through unsigned char, as a plain char above 0x7f may be negative and would spread its
        // sign over the upper bits.
        const int c = static_cast<unsigned char>(base[i]);
        hash ^= (i % 2 == 0) ? (c << 8) : c;
    }
    return hash & 0x7fff;
}

} // namespace quokka
