// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Rigctld.h"

#include <QDeadlineTimer>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace quokka::test {

// Runs rigctld as a child process on a loopback port and questions it over one TCP connection, a
// line at a time. The constructor polls ptt() until a valid reply arrives, and only that marks the
// daemon as answering. Both PTT methods go through ask(), which connects when needed and returns
// nothing on failure.
bool Rigctld::installed()
{
    return !QStandardPaths::findExecutable(QStringLiteral("rigctld")).isEmpty();
}

quint16 Rigctld::freePort()
{
    QTcpServer probe;
    // Port 0 lets the system pick a free port; the probe closes on return, which leaves that port
    // to the daemon.
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

Rigctld::Rigctld(quint16 port) : port_(port != 0 ? port : freePort()), socket_(std::make_unique<QTcpSocket>())
{
    // The dummy rig has no PTT of its own unless told to take the CAT kind (-P RIG).
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral("rigctld"), {QStringLiteral("-m"), QStringLiteral("1"), QStringLiteral("-P"),
                                               QStringLiteral("RIG"), QStringLiteral("-T"), QStringLiteral("127.0.0.1"),
                                               QStringLiteral("-t"), QString::number(port_)});
    if (!process_.waitForStarted())
        return;
    const QDeadlineTimer deadline(10'000);
    // Gives up after ten seconds, or sooner when the process ends; answering_ then stays false.
    while (!deadline.hasExpired() && process_.state() == QProcess::Running) {
        if (ptt()) {
            answering_ = true;
            return;
        }
        QThread::msleep(20);
    }
}

Rigctld::~Rigctld()
{
    stop();
}

void Rigctld::stop()
{
    answering_ = false;
    socket_->abort();
    // Lets the destructor follow an explicit stop() without harm.
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished();
    }
}

QString Rigctld::address() const
{
    return QStringLiteral("127.0.0.1:%1").arg(port_);
}

std::optional<QByteArray> Rigctld::ask(const QByteArray& command) const
{
    QTcpSocket& socket = *socket_;
    if (socket.state() != QAbstractSocket::ConnectedState) {
        socket.abort();
        socket.connectToHost(QHostAddress::LocalHost, port_);
        if (!socket.waitForConnected(2000))
            return std::nullopt;
    }
    socket.write(command + '\n');
    QByteArray answer;
    // A reply may arrive in pieces, so reading goes on until a newline; the two seconds apply to
    // each wait, not to the whole reply.
    while (!answer.contains('\n') && socket.waitForReadyRead(2000))
        answer += socket.readAll();
    if (!answer.contains('\n'))
        return std::nullopt;
    return answer.left(answer.indexOf('\n')).trimmed();
}

std::optional<bool> Rigctld::ptt() const
{
    const std::optional<QByteArray> answer = ask("t");
    // An error reply such as "RPRT -1" is neither digit and counts as no answer.
    if (!answer || (*answer != "0" && *answer != "1"))
        return std::nullopt;
    return *answer == "1";
}

bool Rigctld::setPtt(bool on) const
{
    // An empty optional never equals a value, so silence gives false.
    return ask(on ? "T 1" : "T 0") == QByteArray("RPRT 0");
}

} // namespace quokka::test
