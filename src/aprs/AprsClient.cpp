// SPDX-License-Identifier: GPL-3.0-or-later
#include "aprs/AprsClient.h"

#include "aprs/AprsLineBuffer.h"
#include "aprs/AprsLines.h"
#include "aprs/AprsPacket.h"

#include <QMetaObject>
#include <cstdio>

namespace quokka {
namespace {

constexpr qsizetype kReadSize = 1024;

// The console is the client's only log; every thread may write a note.
void consoleNote(const QString& text)
{
    std::fputs(qPrintable(text + QLatin1Char('\n')), stderr);
    std::fflush(stderr);
}

std::optional<quint16> readPort(const QString& text)
{
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    if (!ok || port < 1 || port > 65535)
        return std::nullopt;
    return static_cast<quint16>(port);
}

} // namespace

AprsClient::AprsClient(QString callsign, QString qrzBase, AprsFieldsProvider fields, QObject* parent)
    : QObject(parent), callsign_(std::move(callsign)), fields_(std::move(fields)), beacon_(callsign_, std::move(qrzBase))
{
}

AprsClient::~AprsClient()
{
    stop();
}

bool AprsClient::start()
{
    if (started_)
        return turnedOn_;
    started_ = true;
    const AprsFields fields = fields_();
    if (!fields.on)
        return false;
    turnedOn_ = true;
    ownSsid_.store(Beacon::readSsid(fields.ssid).value_or(-1));

    if (!AprsLines::isUsableCallsign(callsign_)) {
        consoleNote(QStringLiteral("APRS: the callsign \"%1\" cannot log in to APRS-IS").arg(callsign_));
        return true;
    }
    // A port that is not a whole number means no socket at all.
    const std::optional<quint16> port = readPort(fields.port);
    if (!port) {
        consoleNote(QStringLiteral("APRS: login failed: the port \"%1\" is not a port number").arg(fields.port));
        return true;
    }
    // The connect runs on the worker, so an unreachable server never holds the window.
    worker_ = std::thread([this, host = fields.host.trimmed(), p = *port] { connectAndReceive(host, p); });
    return true;
}

void AprsClient::stop()
{
    stopRequested_.store(true);
    connection_.shutdown();
    if (worker_.joinable())
        worker_.join();
}

void AprsClient::connectAndReceive(QString host, quint16 port)
{
    QString error;
    if (!connection_.connectTo(host, port, stopRequested_, &error)) {
        consoleNote(QStringLiteral("APRS: login failed: ") + error);
        post([this] { emit connectionEnded(); });
        return;
    }
    if (writeLine(AprsLines::loginLine(callsign_), "login") && writeLine(AprsLines::filterLine(callsign_), "filter")) {
        loggedIn_.store(true);
        post([this] {
            loginSeen_ = true;
            emit loggedIn();
        });

        AprsLineBuffer buffer;
        while (!stopRequested_.load()) {
            writeOutbox();
            const std::optional<QByteArray> bytes = connection_.receive(kReadSize);
            if (!bytes)
                break; // the server closed the connection, a read failed, or stop()
            if (stopRequested_.load())
                break;
            for (const QString& line : buffer.append(*bytes))
                handleLine(line);
        }
    }
    loggedIn_.store(false);
    dropOutbox();
    connection_.close();
    post([this] { emit connectionEnded(); });
}

void AprsClient::handleLine(const QString& line)
{
    if (line.startsWith(QLatin1Char('#')))
        return; // server comment
    const QString text = line.trimmed();
    QString error;
    const std::optional<AprsPacket> packet = AprsPacket::parse(text, &error);
    if (!packet) {
        consoleNote(QStringLiteral("Error parsing packet: ") + error);
        return;
    }
    switch (packet->kind) {
    case AprsPacket::Kind::Message:
        post([this, from = packet->from, to = packet->addressee, body = packet->messageText] {
            emit messageReceived(from, to, body);
        });
        // Acknowledging a message meant for another station would tell its sender it arrived. The
        // acknowledgement comes from the station addressed (the beacon SSID included): the sender
        // waits for an answer from the station it wrote to and ignores any other.
        if (text.contains(QLatin1Char('{')) && isOwnAddressee(packet->addressee)) {
            if (const std::optional<QByteArray> ack = AprsLines::ackLine(packet->addressee, text))
                writeLine(*ack, "acknowledgement");
            else
                consoleNote(QStringLiteral("APRS: no acknowledgement for a malformed message number: ") + text);
        }
        break;
    case AprsPacket::Kind::Ack:
        post([this, from = packet->from] { emit ackReceived(from); });
        break;
    case AprsPacket::Kind::Rej:
    case AprsPacket::Kind::Other:
        break;
    }
}

bool AprsClient::isOwnAddressee(const QString& addressee) const
{
    if (addressee.compare(callsign_, Qt::CaseInsensitive) == 0)
        return true;
    const int ssid = ownSsid_.load();
    return ssid > 0 && addressee.compare(callsign_ + QLatin1Char('-') + QString::number(ssid), Qt::CaseInsensitive) == 0;
}

void AprsClient::writeOutbox()
{
    while (!stopRequested_.load()) {
        std::optional<OutgoingLine> next = outbox_.tryPop();
        if (!next)
            return;
        if (!writeLine(next->bytes, next->what)) {
            dropOutbox(); // the connection is gone; the rest would fail alike
            return;
        }
    }
}

void AprsClient::dropOutbox()
{
    int dropped = 0;
    while (outbox_.tryPop())
        ++dropped;
    if (dropped > 0)
        consoleNote(QStringLiteral("APRS: %1 lines not sent: the connection ended").arg(dropped));
}

bool AprsClient::enqueue(const QByteArray& line, const char* what)
{
    // Only the connection's thread writes, and only after the login line: the window never waits on
    // the socket, and nothing goes out ahead of the login.
    if (!loggedIn_.load()) {
        consoleNote(QStringLiteral("APRS: the %1 could not be sent: not connected").arg(QLatin1String(what)));
        return false;
    }
    outbox_.push({line, what});
    connection_.wake();
    return true;
}

bool AprsClient::writeLine(const QByteArray& line, const char* what)
{
    QString error;
    if (connection_.sendLine(line, &error))
        return true;
    consoleNote(QStringLiteral("APRS: the %1 could not be sent: %2").arg(QLatin1String(what), error));
    return false;
}

bool AprsClient::sendTextMessage(const QString& toCall, const QString& message, bool requestAck)
{
    // The chat page tells the operator before it gets here; this is for every other caller.
    if (AprsLines::messageFault(toCall, message) != AprsLines::MessageFault::None) {
        consoleNote(QStringLiteral("APRS: message not sent: the destination must be 1 to 9 characters without ':', "
                                   "the text at most 67 characters without '|', '~' or '{', "
                                   "and neither may hold a control character"));
        return false;
    }
    std::optional<int> number;
    if (requestAck)
        number = messageNumbers_.take();
    return AprsLines::isUsableCallsign(callsign_)
        && enqueue(AprsLines::messageLine(callsign_, toCall, message, number), "message");
}

void AprsClient::tick(qint64 now)
{
    if (!turnedOn_)
        return;
    const AprsFields fields = fields_();
    ownSsid_.store(Beacon::readSsid(fields.ssid).value_or(-1));
    // Until the first login there is no socket to carry a beacon; an attempt now would be spent on
    // nothing and the station would appear only an interval later. The first tick after the login
    // is due.
    if (!AprsLines::isUsableCallsign(callsign_) || !loginSeen_)
        return;
    if (const std::optional<QByteArray> line = beacon_.step(now, fields))
        enqueue(*line, "beacon");
}

void AprsClient::post(std::function<void()> call)
{
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

} // namespace quokka
