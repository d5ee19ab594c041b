// SPDX-License-Identifier: GPL-3.0-or-later
#include "testnet/AprsPasscode.h"

namespace quokka::testnet {

// Folds the part before the first '-', upper-cased, into 15 bits, two characters at a time: N0CALL
// and n0call-9 both give 0x32df, which is 13023.
int aprsIsPasscode(const QString& callsign)
{
    const QByteArray call = callsign.section(QLatin1Char('-'), 0, 0).toUpper().toLatin1();
    int hash = 0x73e2;
    for (qsizetype i = 0; i < call.size(); i += 2) {
        hash ^= static_cast<unsigned char>(call[i]) << 8;
        if (i + 1 < call.size())
            hash ^= static_cast<unsigned char>(call[i + 1]);
    }
    return hash & 0x7fff;
}

} // namespace quokka::testnet
