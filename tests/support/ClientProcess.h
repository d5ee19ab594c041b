// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quokka::test {

// The real client executable, run to its end with a home directory of the test's.
struct ClientRun {
    int exitCode = -1;
    bool crashed = false;
    QByteArray out;
    QByteArray err;
};

ClientRun runClient(const QString& home, const QStringList& extraArguments = {}, int timeoutMs = 30000);

} // namespace quokka::test
