// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/Datagrams.h"
#include "link/LinkIdentity.h"
#include "link/SessionWorker.h"
#include "link/UdpSocket.h"

#include <QHostAddress>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <random>
#include <span>
#include <vector>

namespace quokka {

// One connection to a master, from Connect to Disconnect: the UDP socket, the transmission's
// `sessionID` and `txSequenceCounter_`, the current room, and the threads that live as long as the
// connection. Every datagram goes out whole through its builders; only the master's address and
// port are heard.
//
// Thread use: the builders and `setRoom` from any thread; `stop` from the owner's thread (it joins).
class LinkSession {
public:
    static constexpr quint16 kMasterPort = 6667;

    // `masters`: every address the master's name resolved to, the one to send to first; the master
    // is heard from any of them.
    LinkSession(LinkIdentity identity, const QList<QHostAddress>& masters, QString room, quint16 port = kMasterPort);
    LinkSession(LinkIdentity identity, const QHostAddress& master, QString room, quint16 port = kMasterPort)
        : LinkSession(std::move(identity), QList<QHostAddress>{master}, std::move(room), port)
    {
    }
    ~LinkSession();
    LinkSession(const LinkSession&) = delete;
    LinkSession& operator=(const LinkSession&) = delete;

    const LinkIdentity& identity() const { return identity_; }
    QHostAddress master() const { return masters_.value(0); }
    UdpSocket& socket() { return socket_; }

    // `currentRoom` as the link knows it: PONG and PMSG carry it, voice frames its first 8 characters.
    void setRoom(const QString& room);
    QString room() const;

    void login();
    void logout();
    void info();
    void pong();
    void sendMessage();

    // `sendVoiceFrame`: one voice frame of 160 captured samples; the first two after an end
    // frame (or after the start) are each preceded by a PMSG.
    void sendVoiceFrame(std::span<const std::int16_t, Datagrams::kSamplesPerFrame> samples);
    // `createEndFrame`: the end frame under the current session id, then the next id and a
    // counter of 0.
    void createEndFrame();
    // A push-to-talk press: a new session id drawn uniformly from 1 to 253, but never the id of the
    // transmission that ended last. Returns it.
    int newSessionId();
    int sessionID() const;
    int txSequenceCounter() const;

    // Threads that end with this session. `done` is what they watch.
    void attach(std::unique_ptr<SessionWorker> worker);
    bool stopRequested() const { return done_.load(); }
    // Sets `done` and wakes every wait; returns at once (safe from a session thread).
    void requestStop();
    // requestStop, then joins every thread. Sends still work afterwards until the object dies.
    void stop();
    // Sleeps up to `duration`; false when the session was stopped meanwhile.
    bool waitUnlessStopped(std::chrono::milliseconds duration);

private:
    void send(const QByteArray& datagram);

    const LinkIdentity identity_;
    const QList<QHostAddress> masters_;
    UdpSocket socket_;

    mutable std::mutex mutex_; // the frame state below: building a frame and counting are one step
    QString room_;
    DpcmSender sender_;
    int sessionID_ = 1;
    int txSequenceCounter_ = 0;
    std::mt19937 random_;
    int lastEndedSessionId_ = 0;

    std::atomic<bool> done_{false};
    std::mutex stopMutex_;
    std::condition_variable stopped_;
    std::vector<std::unique_ptr<SessionWorker>> workers_; // owner's thread only
};

} // namespace quokka
