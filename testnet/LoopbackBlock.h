// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHostAddress>
#include <QString>

namespace quokka::testnet {

// A block of loopback addresses 127.a.b.1 … 127.a.b.254 that one test (or one program run) has
// to itself, so tests on fixed ports run in parallel.
class LoopbackBlock {
public:
    LoopbackBlock(int a, int b);

    // A block derived from a name (a test's name, say) and the process id.
    static LoopbackBlock unique(const QString& name);

    QHostAddress host(int n) const; // n in 1..254
    int a() const { return a_; }
    int b() const { return b_; }

private:
    int a_;
    int b_;
};

} // namespace quokka::testnet
