// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "aprs/AprsConnection.h"
#include "aprs/AprsFields.h"
#include "aprs/AprsMessageNumbers.h"
#include "aprs/AprsOutgoingMessages.h"
#include "aprs/AprsRecentMessages.h"
#include "aprs/AprsTimings.h"
#include "aprs/Beacon.h"
#include "base/ThreadSafeQueue.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace quokka {

// The APRS-IS side of the client for one run: the connection with its login and worker, the
// numbered messages, the acknowledgements and the position beacons. Lives on the GUI thread; the
// worker's results arrive there as signals, in arrival order. The worker alone writes to the socket:
// messages and beacons wait in its outbox, so the window never waits on the server. A connection
// that ends or cannot be made is made again after a pause that grows while the server stays away.
// Nothing here touches a widget.
class AprsClient : public QObject {
    Q_OBJECT
public:
    // `callsign` is the own callsign; `qrzBase` the base address of the QRZ station pages (beacon comment);
    // `fields` reads the APRS settings page (GUI thread).
    AprsClient(QString callsign, QString qrzBase, AprsFieldsProvider fields, AprsTimings timings = {},
               QObject* parent = nullptr);
    ~AprsClient() override;
    AprsClient(const AprsClient&) = delete;
    AprsClient& operator=(const AprsClient&) = delete;

    // Start-up: when the fields say APRS is on, sets turnedOn, checks the callsign and the port and
    // starts the worker (connect, login, filter, receive; again after a pause when the connection
    // ends). Once per run; false when APRS stays off.
    bool start();

    // Ends the worker (stop flag and socket shutdown) and joins it. Idempotent.
    void stop();

    bool turnedOn() const { return turnedOn_; }
    // Logged in and not yet ended (for the operator's view and tests).
    bool isConnected() const { return connection_.isOpen() && loggedIn_.load(); }

    // sendTextMessage: one message to `toCall`, numbered when `requestAck`, handed to the worker. A
    // numbered message takes its number even when the send then fails. Its id for
    // messageStateChanged, or nothing, with a console note, when it could not be sent (not logged
    // in, or a destination or text that would break the line). A numbered message is Pending until
    // answered, sent again meanwhile; an unnumbered one changes state only when the connection
    // ended before it was written (NotSent).
    std::optional<quint64> sendTextMessage(const QString& toCall, const QString& message, bool requestAck);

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
    // An acknowledgement arrived; one answering a message already acknowledged is not told again.
    void ackReceived(const QString& from);
    // What became of a message sendTextMessage took.
    void messageStateChanged(quint64 id, quokka::AprsOutgoingMessages::State state);
    // The login and filter lines went out.
    void loggedIn();
    // A connection ended or could not be made (server closed, read or write failed, or stopped).
    void connectionEnded();
    // The next attempt to connect follows after this pause.
    void reconnectScheduled(int pauseMs);

private:
    void run(QString host, quint16 port);
    // One connection, from the connect to its end; true when it was logged in.
    bool connectAndReceive(const QString& host, quint16 port);
    // Worker: waits the pause, or less when stop() comes first.
    void pause(std::chrono::milliseconds length);
    void handleLine(const QString& line);
    bool isOwnAddressee(const QString& addressee) const;
    // GUI thread: hands a line to the worker; false, with a console note, when not logged in.
    // `messageId` is the message the line carries (0: none), `numbered` whether it is retried.
    bool enqueue(const QByteArray& line, const char* what, quint64 messageId = 0, bool numbered = false);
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
        quint64 messageId = 0;
        bool numbered = false;
    };
    // Worker: these unnumbered messages did not go out (numbered ones are sent again anyway).
    void reportNotSent(const std::vector<quint64>& ids);

    AprsTimings timings_;
    AprsConnection connection_;
    ThreadSafeQueue<OutgoingLine> outbox_;
    std::thread worker_;
    std::atomic<bool> stopRequested_{false};
    std::mutex pauseMutex_;
    std::condition_variable pauseEnds_;
    std::atomic<bool> loggedIn_{false};
    // The beacon SSID as last read on the GUI thread, for the worker's acknowledgement rule; −1: none.
    std::atomic<int> ownSsid_{-1};
    bool loginSeen_ = false; // GUI thread: loggedIn has been emitted
    AprsRecentMessages recent_; // worker
    AprsOutgoingMessages outgoing_;
    quint64 lastMessageId_ = 0;
    bool turnedOn_ = false;
    bool started_ = false;
    AprsMessageNumbers messageNumbers_;
};

} // namespace quokka
