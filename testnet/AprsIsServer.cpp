// SPDX-License-Identifier: GPL-3.0-or-later
#include "testnet/AprsIsServer.h"

#include "testnet/AprsPasscode.h"
#include "testnet/TestnetLog.h"

#include <QTcpSocket>
#include <QTimer>

namespace quokka::testnet {

namespace {
// A real server drops a client that sends a line longer than this; so does this one.
constexpr qsizetype kMaxLine = 4096;
} // namespace

// Works off Qt signals: a new connection goes to acceptPending, its bytes to readFrom, and
// complete lines from there to the log and on to answerLogin or answerMessage. The scripting calls
// set the counters, flags and station those handlers consult, or act on client_, the connection
// accepted last. No member is locked here, so calls belong on the thread this object lives in.
AprsIsServer::AprsIsServer(std::shared_ptr<LineLog> lines, QObject* parent)
    : QObject(parent), server_(this), lines_(std::move(lines))
{
    connect(&server_, &QTcpServer::pendingConnectionAvailable, this, &AprsIsServer::acceptPending);
}

bool AprsIsServer::listen(const QHostAddress& address, quint16 port, QString* error)
{
    if (server_.listen(address, port)) {
        // Kept for setListening(true). The port is read back because a request for port 0 lets the
        // system choose one, and coming back must use that same number.
        address_ = address;
        port_ = server_.serverPort();
        return true;
    }
    if (error)
        *error = QStringLiteral("APRS-IS %1:%2: %3").arg(address.toString()).arg(port).arg(server_.errorString());
    return false;
}

quint16 AprsIsServer::port() const
{
    return port_;
}

bool AprsIsServer::setListening(bool listening)
{
    if (!listening) {
        server_.close();
        return true;
    }
    if (server_.isListening())
        return true;
    QString error;
    if (listen(address_, port_, &error))
        return true;
    qCWarning(lcTestnet) << error;
    return false;
}

void AprsIsServer::answerMessagesAs(const QString& station, int dropFirst, bool reject)
{
    // Replacing the whole station also empties its copy counts, so a message number seen before
    // starts again at copy 1.
    station_ = AnsweringStation{station.toUpper(), dropFirst, reject, {}};
}

void AprsIsServer::acceptPending()
{
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        socket->setParent(this);
        client_ = socket;
        ++connections_;
        // Shared pointers because the lambda is copied, into readLatest_ and into the connection,
        // and both copies must see the same partial line and login state.
        auto buffer = std::make_shared<QByteArray>();
        auto loggedIn = std::make_shared<bool>(false);
        auto read = [this, socket, buffer, loggedIn] { readFrom(socket, *buffer, *loggedIn); };
        readLatest_ = read;
        connect(socket, &QTcpSocket::readyRead, this, read);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        socket->write(QByteArray("# ") + kServerName + " testnet APRS-IS\r\n");
        // Bytes that came in before readyRead was connected would raise no signal of their own.
        if (socket->bytesAvailable() > 0)
            readFrom(socket, *buffer, *loggedIn);
    }
}

void AprsIsServer::readFrom(QTcpSocket* socket, QByteArray& buffer, bool& loggedIn)
{
    if (held_ && socket == held_)
        return;
    buffer += socket->readAll();
    qsizetype start = 0;
    // With "abc\r\nde" in the buffer, end is 4, the line is "abc\r\n" and start becomes 5; "de"
    // stays for the next read to complete.
    for (qsizetype end = buffer.indexOf('\n'); end >= 0; end = buffer.indexOf('\n', start)) {
        const QByteArray line = buffer.mid(start, end - start + 1);
        start = end + 1;
        lines_->append(line);
        if (!loggedIn && line.startsWith("user ")) {
            if (loginsToRefuse_ > 0) {
                --loginsToRefuse_;
                qCInfo(lcTestnet) << "APRS-IS login refused";
                socket->write("# Login by user not allowed\r\n");
                // Closes only after the refusal has been written out. Lines that arrived behind
                // the refused login are dropped unlogged.
                socket->disconnectFromHost();
                buffer.clear();
                return;
            }
            // Set whether or not the passcode proves right, so an unverified client gets its
            // messages answered too.
            loggedIn = true;
            answerLogin(socket, line);
        } else if (loggedIn && station_) {
            answerMessage(socket, line);
        }
    }
    buffer.remove(0, start);
    if (buffer.size() > kMaxLine) {
        buffer.clear();
        socket->abort();
    }
}

void AprsIsServer::answerLogin(QTcpSocket* socket, const QByteArray& line)
{
    // "user N0CALL pass 13023 vers App 1.0" gives call N0CALL, passcode 13023 and software "App
    // 1.0"; value() yields an empty string where a word is missing.
    const QList<QByteArray> words = line.trimmed().split(' ');
    AprsIsLogin login;
    login.call = QString::fromLatin1(words.value(1));
    const qsizetype pass = words.indexOf("pass");
    if (pass > 0)
        login.passcode = QString::fromLatin1(words.value(pass + 1));
    const qsizetype vers = words.indexOf("vers");
    if (vers > 0)
        login.software = QString::fromLatin1(words.mid(vers + 1).join(' '));
    bool numeric = false;
    const int passcode = login.passcode.toInt(&numeric);
    // A passcode of -1 is numeric but never verifies, since the hash lies between 0 and 32767.
    login.verified = numeric && !login.call.isEmpty() && passcode == aprsIsPasscode(login.call);
    lastLogin_ = login;
    qCInfo(lcTestnet) << "APRS-IS login" << login.call << (login.verified ? "verified" : "unverified");
    socket->write("# logresp " + login.call.toLatin1() + (login.verified ? " verified" : " unverified")
                  + ", server " + kServerName + "\r\n");
}

// In "N0CALL>APRS::TEST     :hi{7" the "::" is at 11, the nine-character addressee starts at 13
// and its colon is at 22, header + 11. Station TEST answers N0CALL with "ack7".
void AprsIsServer::answerMessage(QTcpSocket* socket, const QByteArray& line)
{
    // SENDER>PATH::ADDRESSEE:text{NUMBER
    const qsizetype header = line.indexOf("::");
    const qsizetype open = line.lastIndexOf('{');
    if (header < 0 || open < header || line.size() < header + 2 + 10 || line.at(header + 11) != ':')
        return;
    const QString addressee = QString::fromLatin1(line.mid(header + 2, 9)).trimmed().toUpper();
    if (addressee != station_->call)
        return;
    const QByteArray number = line.mid(open + 1).trimmed();
    const QByteArray sender = line.left(line.indexOf('>'));
    // Counted before comparing: with dropFirst 2, copies 1 and 2 are lost and copy 3 is answered.
    // The count goes by number alone, whoever sent it.
    if (++station_->copies[number] <= station_->dropFirst) {
        qCInfo(lcTestnet) << "APRS-IS: copy" << station_->copies[number] << "of message" << number << "lost";
        return;
    }
    socket->write(station_->call.toLatin1() + ">APRS,TCPIP*,qAS," + kServerName + "::" + sender.leftJustified(9, ' ')
                  + ":" + (station_->reject ? "rej" : "ack") + number + "\r\n");
}

void AprsIsServer::send(const QByteArray& bytes)
{
    if (!client_)
        return;
    client_->write(bytes);
    // Hands the bytes to the system now, so the two parts of sendSplit are not gathered into one
    // write.
    client_->flush();
}

void AprsIsServer::sendSplit(const QByteArray& first, const QByteArray& second, std::chrono::milliseconds pause)
{
    send(first);
    // The second part goes to whichever client is the latest when the timer fires; with this as
    // context, the timer dies with the server.
    QTimer::singleShot(pause, this, [this, second] { send(second); });
}

void AprsIsServer::closeClient()
{
    if (client_)
        client_->disconnectFromHost();
}

void AprsIsServer::setReading(bool reading)
{
    // Held is the client connected now; one that connects later is read as usual.
    QTcpSocket* socket = reading ? held_.data() : client_.data();
    // Changed after socket is picked from it and before readLatest_ runs, because readFrom returns
    // early for a held socket.
    held_ = reading ? nullptr : client_;
    if (!socket)
        return;
    // Qt keeps reading into its own buffer however little the owner takes; a one-byte limit makes it
    // leave the rest in the kernel, where it fills the window.
    socket->setReadBufferSize(reading ? 0 : 1);
    // Bytes already waiting may bring no new readyRead, so the read is started by hand.
    // readLatest_ serves client_ only, hence the comparison.
    if (reading && socket == client_ && readLatest_)
        readLatest_();
}

bool AprsIsServer::hasClient() const
{
    // A closing socket lives on until its deferred deletion, so the pointer alone does not prove a
    // connection.
    return client_ && client_->state() == QAbstractSocket::ConnectedState;
}

} // namespace quokka::testnet
