// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

class QProcess;

namespace quokka::test {

// The real client executable, run to its end with a home directory of the test's.
struct ClientRun {
    int exitCode = -1;
    bool crashed = false;
    QByteArray out;
    QByteArray err;
};

ClientRun runClient(const QString& home, const QStringList& extraArguments = {}, int timeoutMs = 30000);

// The real client running in the background, for tests that act on it while it runs.
class RunningClient {
public:
    explicit RunningClient(const QString& home, const QStringList& extraArguments = {});
    ~RunningClient();

    bool running() const;
    // SIGTERM, as a desktop session ending would send; then waits for the exit.
    ClientRun terminate(int timeoutMs = 15000);
    // Waits for the client to end by itself (killed if it has not by then).
    ClientRun waitForExit(int timeoutMs);
    // What the client has printed on standard error so far.
    QByteArray errorOutput();

private:
    std::unique_ptr<QProcess> process_;
    QByteArray errorSoFar_;
};

} // namespace quokka::test
