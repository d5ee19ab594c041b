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

AprsClient::AprsClient(QString callsign, QString qrzBase, AprsFieldsProvider fields, AprsTimings timings,
                       QObject* parent)
    : QObject(parent)
    , callsign_(std::move(callsign))
    , fields_(std::move(fields))
    , beacon_(callsign_, std::move(qrzBase))
    , timings_(timings)
    , outgoing_(timings, [this](quint64 id, const QByteArray& line) { enqueue(line, "message copy", id, true); })
{
    connection_.setWriteStall(timings_.writeStall);
    connect(&outgoing_, &AprsOutgoingMessages::stateChanged, this, &AprsClient::messageStateChanged);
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
    worker_ = std::thread([this, host = fields.host.trimmed(), p = *port] { run(host, p); });
    return true;
}

void AprsClient::stop()
{
    {
        std::lock_guard lock(pauseMutex_);
        stopRequested_.store(true);
    }
    pauseEnds_.notify_all();
    connection_.shutdown();
    if (worker_.joinable())
        worker_.join();
}

void AprsClient::run(QString host, quint16 port)
{
    AprsBackoff backoff(timings_);
    while (!stopRequested_.load()) {
        const auto began = std::chrono::steady_clock::now();
        const bool wasLoggedIn = connectAndReceive(host, port);
        post([this] { emit connectionEnded(); });
        if (stopRequested_.load())
            break;
        // A connection that lasted was no failure: the server is given the short pause again.
        if (wasLoggedIn && std::chrono::steady_clock::now() - began >= timings_.steadyConnection)
            backoff.reset();
        const std::chrono::milliseconds wait = backoff.next();
        consoleNote(QStringLiteral("APRS: connecting again in %1 ms").arg(wait.count()));
        post([this, ms = static_cast<int>(wait.count())] { emit reconnectScheduled(ms); });
        pause(wait);
    }
}

void AprsClient::pause(std::chrono::milliseconds length)
{
    std::unique_lock lock(pauseMutex_);
    pauseEnds_.wait_for(lock, length, [this] { return stopRequested_.load(); });
}

bool AprsClient::connectAndReceive(const QString& host, quint16 port)
{
    QString error;
    if (!connection_.connectTo(host, port, stopRequested_, &error)) {
        consoleNote(QStringLiteral("APRS: login failed: ") + error);
        return false;
    }
    const bool wasLoggedIn = writeLine(AprsLines::loginLine(callsign_), "login")
        && writeLine(AprsLines::filterLine(callsign_), "filter");
    if (wasLoggedIn) {
        loggedIn_.store(true);
        post([this] {
            // After a lost connection the last copy of a waiting message may have gone with it.
            if (loginSeen_)
                outgoing_.resendWaiting();
            loginSeen_ = true;
            emit loggedIn();
        });

        // A line the server cut off with its connection never joins the next connection's first.
        AprsLineBuffer buffer;
        while (!stopRequested_.load()) {
            writeOutbox();
            const std::optional<QByteArray> bytes = connection_.receive(kReadSize);
            if (!bytes)
                break; // the server closed the connection, a read or write failed, or stop()
            if (stopRequested_.load())
                break;
            for (const QString& line : buffer.append(*bytes))
                handleLine(line);
        }
    }
    loggedIn_.store(false);
    dropOutbox();
    connection_.close();
    return wasLoggedIn;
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
    case AprsPacket::Kind::Message: {
        // A sender that did not hear the acknowledgement sends the message again: each copy is
        // acknowledged, but the operator reads it once.
        const bool copy = !packet->msgNo.isEmpty() && recent_.isCopy(packet->from, packet->addressee, packet->msgNo, packet->messageText);
        if (!copy) {
            post([this, from = packet->from, to = packet->addressee, body = packet->messageText] {
                emit messageReceived(from, to, body);
            });
        }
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
    }
    case AprsPacket::Kind::Ack:
        post([this, from = packet->from, number = packet->msgNo] {
            if (outgoing_.answer(from, number, false) != AprsOutgoingMessages::Answer::Repeated)
                emit ackReceived(from);
        });
        break;
    case AprsPacket::Kind::Rej:
        post([this, from = packet->from, number = packet->msgNo] { outgoing_.answer(from, number, true); });
        break;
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
            if (next->messageId != 0 && !next->numbered)
                reportNotSent({next->messageId});
            dropOutbox(); // the connection is gone; the rest would fail alike
            return;
        }
    }
}

void AprsClient::dropOutbox()
{
    int dropped = 0;
    std::vector<quint64> notSent;
    while (std::optional<OutgoingLine> line = outbox_.tryPop()) {
        ++dropped;
        if (line->messageId != 0 && !line->numbered)
            notSent.push_back(line->messageId);
    }
    if (dropped > 0)
        consoleNote(QStringLiteral("APRS: %1 lines not sent: the connection ended").arg(dropped));
    reportNotSent(notSent);
}

void AprsClient::reportNotSent(const std::vector<quint64>& ids)
{
    if (ids.empty())
        return;
    post([this, ids] {
        for (const quint64 id : ids)
            emit messageStateChanged(id, AprsOutgoingMessages::State::NotSent);
    });
}

bool AprsClient::enqueue(const QByteArray& line, const char* what, quint64 messageId, bool numbered)
{
    // Only the connection's thread writes, and only after the login line: the window never waits on
    // the socket, and nothing goes out ahead of the login.
    if (!loggedIn_.load()) {
        consoleNote(QStringLiteral("APRS: the %1 could not be sent: not connected").arg(QLatin1String(what)));
        return false;
    }
    outbox_.push({line, what, messageId, numbered});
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

std::optional<quint64> AprsClient::sendTextMessage(const QString& toCall, const QString& message, bool requestAck)
{
    // The chat page tells the operator before it gets here; this is for every other caller.
    if (AprsLines::messageFault(toCall, message) != AprsLines::MessageFault::None) {
        consoleNote(QStringLiteral("APRS: message not sent: the destination must be 1 to 9 characters without ':', "
                                   "the text at most 67 characters without '|', '~' or '{', "
                                   "and neither may hold a control character"));
        return std::nullopt;
    }
    std::optional<int> number;
    if (requestAck)
        number = messageNumbers_.take();
    const quint64 id = ++lastMessageId_;
    const QByteArray line = AprsLines::messageLine(callsign_, toCall, message, number);
    if (!AprsLines::isUsableCallsign(callsign_) || !enqueue(line, "message", id, number.has_value()))
        return std::nullopt;
    if (number)
        outgoing_.add(id, toCall, *number, line);
    return id;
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
