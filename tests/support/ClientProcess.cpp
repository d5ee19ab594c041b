// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ClientProcess.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace quokka::test {

ClientRun runClient(const QString& home, const QStringList& extraArguments, int timeoutMs)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(QUOKKA_EXECUTABLE), QStringList{QStringLiteral("--home"), home} + extraArguments);
    ClientRun run;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
    }
    run.crashed = process.exitStatus() == QProcess::CrashExit;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

} // namespace quokka::test
