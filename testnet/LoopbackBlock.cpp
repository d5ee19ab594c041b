// SPDX-License-Identifier: GPL-3.0-or-later
#include "testnet/LoopbackBlock.h"

#include <QCryptographicHash>
#include <stdexcept>
#include <unistd.h>

namespace quokka::testnet {

// Turns two octets, given directly or hashed from a name and the process id, into 127.x.y.z host
// addresses, and throws std::invalid_argument on an octet or host number out of range.
LoopbackBlock::LoopbackBlock(int a, int b) : a_(a), b_(b)
{
    if (a < 0 || a > 255 || b < 0 || b > 255)
        throw std::invalid_argument("loopback block out of range");
}

LoopbackBlock LoopbackBlock::unique(const QString& name)
{
    const QByteArray seed = name.toUtf8() + '/' + QByteArray::number(qint64(::getpid()));
    const QByteArray digest = QCryptographicHash::hash(seed, QCryptographicHash::Sha256);
    // The first two digest bytes give 0..65535; 1000, for example, becomes a = 1 + 238 = 239 and b
    // = 3.
    const unsigned value = (unsigned(quint8(digest[0])) << 8) | quint8(digest[1]);
    // 127.0.x.y is left to hand-run programs such as the demo.
    return LoopbackBlock(1 + int(value % 254), int((value / 254) % 256));
}

QHostAddress LoopbackBlock::host(int n) const
{
    if (n < 1 || n > 254)
        throw std::invalid_argument("loopback host out of range");
    return QHostAddress(QStringLiteral("127.%1.%2.%3").arg(a_).arg(b_).arg(n));
}

} // namespace quokka::testnet
