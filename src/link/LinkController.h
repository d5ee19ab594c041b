// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/KeepAlive.h"
#include "link/LinkIdentity.h"
#include "link/LinkTimings.h"
#include "link/ReceiveEvents.h"
#include "link/ReceiveHooks.h"
#include "link/ReceiveWorker.h"

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class QHostInfo;

namespace quokka {

class ActivityTimer;
class LevelMeter;
class LinkSession;
class SessionWorker;
struct Settings;

// Connecting, disconnecting and reconnecting, on the GUI thread: `toggleConnection`, `connectToMaster`,
// `disconnectFromMaster`, the keep-alive watchdog and its delayed reconnect, the room announced by PONG, and
// a refused login. Each connect makes a new LinkSession (socket, receive thread, the threads of
// the session-worker factories); each disconnect ends it and joins its threads.
//
// Every signal is emitted on the GUI thread, also for what the receive thread noticed.
class LinkController : public QObject {
    Q_OBJECT
public:
    using SessionWorkerFactory = std::function<std::unique_ptr<SessionWorker>(LinkSession&)>;

    LinkController(ActivityTimer& activity, LevelMeter& meter, LinkTimings timings = {},
                   QObject* parent = nullptr);
    ~LinkController() override;

    // At start-up and after every save (settings never change under a session): callsign, access
    // code, message, DMR ID, master, sound output, beep and the receive levelling.
    void applySettings(const Settings& settings);
    void setIdentity(LinkIdentity identity) { identity_ = std::move(identity); }
    void setMaster(const QString& host) { masterHost_ = host; }
    // Everything the receive thread is started with; loginDelay and receivePoll come from the timings.
    void setReceiveOptions(ReceiveWorker::Options options) { receiveOptions_ = std::move(options); }
    const ReceiveWorker::Options& receiveOptions() const { return receiveOptions_; }
    void setReceiveHooks(ReceiveHooks hooks) { hooks_ = std::move(hooks); }
    // The room box's current value, taken by every connect (also the automatic ones).
    void setRoomBox(std::function<QString()> roomBox) { roomBox_ = std::move(roomBox); }
    // A thread started with every session and ended with it (VOX/serial capture, online monitor).
    void addSessionWorkerFactory(SessionWorkerFactory factory) { factories_.push_back(std::move(factory)); }

    // The mute switch, read by the receive thread for every frame.
    void setMuted(bool muted) { muted_.store(muted); }
    bool muted() const { return muted_.load(); }

    // The Connect button: disconnects when connected, connects otherwise. Either way a pending
    // reconnect is dropped: the operator has decided.
    void toggleConnection();
    // Connect with the room box's room. False (and `noRoomSelected`) when it is blank; true without
    // doing anything when already connected, so a late automatic connect never opens a second session.
    bool connectToMaster();
    void disconnectFromMaster();
    // `autoStart`: after the auto-start delay, `applyRoom` (selects the configured room in the room
    // box), then a connect unless the operator connected meanwhile.
    void autoStart(std::function<void()> applyRoom);
    // The window is closing: LOGOUT when connected, then every thread ended.
    void closeDown();

    // `currentRoom`: the room chosen in the room box or by the scanner. While connected it is
    // announced to the master at once with a PONG.
    void setRoom(const QString& room);
    QString currentRoom() const { return currentRoom_; }
    void pong();

    bool isLinkConnected() const { return connected_; }
    bool reconnectPending() const { return reconnectTimer_.isActive(); }
    // The current session, for the capture side (voice and end frames, new session ids). Null while
    // disconnected and, after a connect, until the master's address is known.
    std::shared_ptr<LinkSession> session() const { return session_; }
    KeepAlive& keepAlive() { return keepAlive_; }

signals:
    void connected();
    void disconnected();
    // The link was lost and the client disconnected; a connect follows after the reconnect delay.
    void reconnecting();
    void noRoomSelected();
    // A new session is about to open the sound devices: whatever holds them lets go now.
    void sessionStarting();
    // A new session (socket and threads) is running; `session()` returns it.
    void sessionStarted();
    // The master refused the login: reason byte (-1 when missing); see RefusalReason for the text.
    void refused(int reason);
    void newTalker(const QString& call);
    void transmissionEnded(const quokka::TransmissionEnd& end);
    // The receive thread could not open the sound output ("Error configurando audio").
    void audioOutputFailed(const QString& error);
    // How received voice fares on the link (once a second while it plays).
    void linkQualityChanged(const quokka::LinkQuality& quality);
    // The sound output failed during the session and is being opened again; it is back.
    void audioOutputLost();
    void audioOutputBack();
    // The master's name resolved to no address: the connect ended and nothing is tried again until
    // the operator asks.
    void masterNotFound(const QString& host);

private:
    class SessionEvents;
    friend class SessionEvents;

    void startMasterLink();
    void startSession(const QList<QHostAddress>& master, quint64 generation);
    void onMasterLookedUp(const QHostInfo& info, quint64 generation);
    void endSession();
    void onLinkLost();

    ActivityTimer& activity_;
    LevelMeter& meter_;
    LinkTimings timings_;
    LinkIdentity identity_;
    QString masterHost_;
    ReceiveWorker::Options receiveOptions_;
    ReceiveHooks hooks_;
    std::function<QString()> roomBox_;
    std::vector<SessionWorkerFactory> factories_;

    std::atomic<bool> muted_{false};
    // The receive levelling switch: a Save reaches a session that is already running.
    std::shared_ptr<std::atomic<bool>> levelling_ = std::make_shared<std::atomic<bool>>(false);
    bool connected_ = false;               // `isLinkConnected`
    bool reconnectAttempt_ = false;        // this connect is the automatic one after a lost link
    QString currentRoom_;
    std::atomic<quint64> generation_{0};   // one per connect and per disconnect
    std::shared_ptr<LinkSession> session_;
    KeepAlive keepAlive_;
    QTimer reconnectTimer_;
    QTimer autoStartTimer_;
    std::function<void()> autoStartRoom_;
};

} // namespace quokka

Q_DECLARE_METATYPE(quokka::TransmissionEnd)
Q_DECLARE_METATYPE(quokka::LinkQuality)
