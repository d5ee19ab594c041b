// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "aprs/AprsConnection.h"
#include "aprs/AprsFields.h"
#include "aprs/AprsMessageNumbers.h"
#include "aprs/Beacon.h"
#include "base/ThreadSafeQueue.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <optional>
#include <thread>

namespace quokka {

// The APRS-IS side of the client for one run: the connection with its login and worker, the
// numbered messages, the acknowledgements and the position beacons. Lives on the GUI thread; the
// worker's results arrive there as signals, in arrival order. The worker alone writes to the socket:
// messages and beacons wait in its outbox, so the window never waits on the server. Nothing here
// touches a widget.
class AprsClient : public QObject {
    Q_OBJECT
public:
    // `callsign` is the own callsign; `qrzBase` the base address of the QRZ station pages (beacon comment);
    // `fields` reads the APRS settings page (GUI thread).
    AprsClient(QString callsign, QString qrzBase, AprsFieldsProvider fields, QObject* parent = nullptr);
    ~AprsClient() override;
    AprsClient(const AprsClient&) = delete;
    AprsClient& operator=(const AprsClient&) = delete;

    // Start-up: when the fields say APRS is on, sets turnedOn, checks the callsign and the port and
    // starts the receive worker (connect, login, filter, receive). Once per run; false when APRS
    // stays off.
    bool start();

    // Ends the worker (stop flag and socket shutdown) and joins it. Idempotent.
    void stop();

    bool turnedOn() const { return turnedOn_; }
    // Logged in and not yet ended (for the operator's view and tests).
    bool isConnected() const { return connection_.isOpen() && loggedIn_.load(); }

    // sendTextMessage: one message to `toCall`, numbered when `requestAck`, handed to the worker. A
    // numbered message takes its number even when the send then fails. False, with a console note,
    // when it could not be sent (not logged in, or a destination or text that would break the line).
    bool sendTextMessage(const QString& toCall, const QString& message, bool requestAck);

    // The status clock's APRS step, once a second on the GUI thread: sends a beacon when one is due,
    // from the first tick after the login on. `now` is seconds since the epoch.
    void tick(qint64 now);

    // The number the next numbered message will carry.
    int nextMessageNumber() const { return messageNumbers_.peek(); }
    const Beacon& beacon() const { return beacon_; }
    const QString& callsign() const { return callsign_; }

signals:
    // A text message arrived (shown whoever it is addressed to).
    void messageReceived(const QString& from, const QString& addressee, const QString& text);
    // An acknowledgement arrived.
    void ackReceived(const QString& from);
    // The login and filter lines went out.
    void loggedIn();
    // The receive worker ended (server closed, read failed, login failed or stopped).
    void connectionEnded();

private:
    void connectAndReceive(QString host, quint16 port);
    void handleLine(const QString& line);
    bool isOwnAddressee(const QString& addressee) const;
    // GUI thread: hands a line to the worker; false, with a console note, when not logged in.
    bool enqueue(const QByteArray& line, const char* what);
    // Worker: writes what waits in the outbox, in order.
    void writeOutbox();
    void dropOutbox();
    bool writeLine(const QByteArray& line, const char* what);
    void post(std::function<void()> call);

    const QString callsign_;
    AprsFieldsProvider fields_;
    Beacon beacon_;
    struct OutgoingLine {
        QByteArray bytes;
        const char* what; // for the console note when it fails
    };

    AprsConnection connection_;
    ThreadSafeQueue<OutgoingLine> outbox_;
    std::thread worker_;
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> loggedIn_{false};
    // The beacon SSID as last read on the GUI thread, for the worker's acknowledgement rule; −1: none.
    std::atomic<int> ownSsid_{-1};
    bool loginSeen_ = false; // GUI thread: loggedIn has been emitted
    bool turnedOn_ = false;
    bool started_ = false;
    AprsMessageNumbers messageNumbers_;
};

} // namespace quokka
