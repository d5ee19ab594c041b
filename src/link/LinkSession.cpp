// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/LinkSession.h"

namespace quokka {

// Builds each outgoing datagram from the fixed identity and the current room and sends it on one
// socket, with the room, session id and counter kept in step under mutex_. A transmission runs
// from newSessionId() through sendVoiceFrame() to createEndFrame(). Stopping sets one flag, wakes
// the waiters, then joins the attached workers.
LinkSession::LinkSession(LinkIdentity identity, const QList<QHostAddress>& masters, QString room, quint16 port)
    : identity_(std::move(identity)), masters_(masters), socket_(masters, port), room_(std::move(room)),
      random_(std::random_device{}())
{
    // The parameters were moved from, so this must read the members.
    sender_ = Datagrams::dpcmSender(identity_.callsign, room_, identity_.dmrId);
}

LinkSession::~LinkSession()
{
    stop();
}

void LinkSession::setRoom(const QString& room)
{
    std::lock_guard lock(mutex_);
    room_ = room;
    sender_ = Datagrams::dpcmSender(identity_.callsign, room_, identity_.dmrId);
}

QString LinkSession::room() const
{
    std::lock_guard lock(mutex_);
    return room_;
}

void LinkSession::send(const QByteArray& datagram)
{
    socket_.send(datagram.constData(), std::size_t(datagram.size()));
}

void LinkSession::login()
{
    send(Datagrams::login(identity_.callsign, identity_.passCode));
}

void LinkSession::logout()
{
    send(Datagrams::logout());
}

void LinkSession::info()
{
    send(Datagrams::info(identity_.callsign));
}

void LinkSession::pong()
{
    send(Datagrams::pong(identity_.callsign, room()));
}

void LinkSession::sendMessage()
{
    send(Datagrams::pmsg(room(), identity_.roomMessage));
}

void LinkSession::sendVoiceFrame(std::span<const std::int16_t, Datagrams::kSamplesPerFrame> samples)
{
    DpcmFrameBuffer frame;
    // The PMSG below is built from room_, as sendMessage() would lock mutex_ a second time on this
    // thread.
    std::lock_guard lock(mutex_);
    // Sent under the lock so that the PMSG and its frame, and frames from two threads, keep order.
    if (txSequenceCounter_ < 2)
        send(Datagrams::pmsg(room_, identity_.roomMessage));
    Datagrams::voiceFrame(frame, sender_, std::uint16_t(txSequenceCounter_), std::uint8_t(sessionID_), samples);
    socket_.send(frame.data(), frame.size());
    ++txSequenceCounter_;
}

void LinkSession::createEndFrame()
{
    DpcmFrameBuffer frame;
    std::lock_guard lock(mutex_);
    Datagrams::endFrame(frame, sender_, std::uint16_t(txSequenceCounter_), std::uint8_t(sessionID_));
    socket_.send(frame.data(), frame.size());
    lastEndedSessionId_ = sessionID_;
    ++sessionID_;
    txSequenceCounter_ = 0;
}

int LinkSession::newSessionId()
{
    std::lock_guard lock(mutex_);
    // Listeners tell transmissions apart by the id alone: the one just ended is never drawn again,
    // or two transmissions in a row would be heard as one.
    int id = std::uniform_int_distribution<int>(1, 252)(random_);
    // Stepping over the ended id keeps the draw even: after 5, a draw of 4 stays 4, 5 becomes 6
    // and 252 becomes 253.
    if (id >= lastEndedSessionId_ && lastEndedSessionId_ >= 1)
        ++id;
    sessionID_ = id;
    return sessionID_;
}

int LinkSession::sessionID() const
{
    std::lock_guard lock(mutex_);
    return sessionID_;
}

int LinkSession::txSequenceCounter() const
{
    std::lock_guard lock(mutex_);
    return txSequenceCounter_;
}

void LinkSession::attach(std::unique_ptr<SessionWorker> worker)
{
    // requestStop() does not go through workers_, so one attached after it is told here.
    if (stopRequested())
        worker->requestStop();
    workers_.push_back(std::move(worker));
}

void LinkSession::requestStop()
{
    {
        // Without the lock the flag could change between a waiter's check and its sleep, and the
        // wake-up would be lost.
        std::lock_guard lock(stopMutex_);
        done_.store(true);
    }
    stopped_.notify_all();
    socket_.interrupt();
}

void LinkSession::stop()
{
    requestStop();
    // All are asked before the first join, so they wind down together; a second call finds the
    // list empty.
    for (auto& worker : workers_)
        worker->requestStop();
    workers_.clear(); // each destructor joins its thread
}

bool LinkSession::waitUnlessStopped(std::chrono::milliseconds duration)
{
    std::unique_lock lock(stopMutex_);
    // wait_for returns the predicate, so true here means the full time passed with no stop.
    return !stopped_.wait_for(lock, duration, [this] { return done_.load(); });
}

} // namespace quokka
