// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ClientProcess.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace quokka::test {

namespace {

// Launches the client executable with a given home directory and gathers its exit status and
// output, either in one blocking call or around a client that stays up in between. Both ways share
// two steps: startClient runs the program on the offscreen platform, and collect waits for its end
// and then drains both output pipes. A RunningClient that is still alive when destroyed is killed.
void startClient(QProcess& process, const QString& home, const QStringList& extraArguments)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(QUOKKA_EXECUTABLE), QStringList{QStringLiteral("--home"), home} + extraArguments);
}

ClientRun collect(QProcess& process, int timeoutMs)
{
    ClientRun run;
    // A client that outlasts the timeout is killed. The second wait lets QProcess take note of the
    // exit, so the status and output read below are final; on Unix such a run is reported as
    // crashed.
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

} // namespace

RunningClient::RunningClient(const QString& home, const QStringList& extraArguments)
    : process_(std::make_unique<QProcess>())
{
    startClient(*process_, home, extraArguments);
    process_->waitForStarted();
}

RunningClient::~RunningClient()
{
    if (running()) {
        process_->kill();
        process_->waitForFinished();
    }
}

bool RunningClient::running() const
{
    return process_->state() != QProcess::NotRunning;
}

ClientRun RunningClient::terminate(int timeoutMs)
{
    process_->terminate();
    return collect(*process_, timeoutMs);
}

ClientRun RunningClient::waitForExit(int timeoutMs)
{
    ClientRun run = collect(*process_, timeoutMs);
    // errorOutput() has already taken its bytes out of the process, so collect sees only later
    // ones. Putting the earlier ones in front restores the whole stream in order.
    run.err.prepend(errorSoFar_);
    return run;
}

QByteArray RunningClient::errorOutput()
{
    errorSoFar_ += process_->readAllStandardError();
    return errorSoFar_;
}

ClientRun runClient(const QString& home, const QStringList& extraArguments, int timeoutMs)
{
    QProcess process;
    startClient(process, home, extraArguments);
    return collect(process, timeoutMs);
}

} // namespace quokka::test
