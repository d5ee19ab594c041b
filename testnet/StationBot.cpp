// SPDX-License-Identifier: GPL-3.0-or-later
#include "testnet/StationBot.h"

#include "testnet/TestnetLog.h"
#include "testnet/Wire.h"

#include <QNetworkDatagram>
#include <QRandomGenerator>

namespace quokka::testnet {

namespace {
// Plays one talking station against a master over UDP. start binds a socket and sends a login, and
// the answers drive the rest: an ACK marks the bot as logged in and starts the talk schedule, a
// PING gets a PONG, a REFU stops the schedule. talk opens a transmission, which sendFramesDue
// feeds on a timer until finishTransmission closes it. The login flag and the completed count are
// atomics for readers on other threads; the remaining state belongs to the thread that runs the
// socket and timers.
constexpr std::chrono::milliseconds kFramePeriod{20};
}

StationBot::StationBot(BotConfig config, std::unique_ptr<VoiceSource> voice, const QHostAddress& master,
                       quint16 masterPort, QObject* parent)
    : QObject(parent),
      config_(std::move(config)),
      voice_(std::move(voice)),
      master_(master),
      masterPort_(masterPort),
      socket_(this),
      scheduleTimer_(this),
      frameTimer_(this)
{
    // Normalised once here, so that logins, PONGs and voice frames all carry the same callsign.
    config_.call = config_.call.trimmed().toUpper();
    connect(&socket_, &QUdpSocket::readyRead, this, &StationBot::readDatagrams);
    // Single-shot, because the first delay differs from the later interval; the handler re-arms
    // it. A turn that falls into a running transmission is skipped, while the schedule goes on.
    scheduleTimer_.setSingleShot(true);
    connect(&scheduleTimer_, &QTimer::timeout, this, [this] {
        talk(config_.talk);
        if (config_.every.count() > 0)
            scheduleTimer_.start(config_.every);
    });
    frameTimer_.setTimerType(Qt::PreciseTimer);
    frameTimer_.setInterval(kFramePeriod);
    connect(&frameTimer_, &QTimer::timeout, this, &StationBot::sendFramesDue);
}

bool StationBot::start(QString* error)
{
    // Bound to the master's own address so that each test's traffic stays on its own addresses.
    if (!socket_.bind(master_, 0)) {
        if (error)
            *error = QStringLiteral("bot %1: %2").arg(config_.call, socket_.errorString());
        return false;
    }
    // Nothing waits for the answer: true means only that the socket is bound and the login was
    // handed to it.
    send(Wire::login(config_.call, config_.code));
    return true;
}

void StationBot::logIn()
{
    send(Wire::login(config_.call, config_.code));
}

bool StationBot::talk(std::chrono::milliseconds duration)
{
    if (talking_ || !loggedIn_)
        return false;
    // A new session id for every transmission, never the previous one, so listeners see a new talker.
    quint8 session = session_;
    // The upper bound is exclusive, so ids run from 1 to 253; the previous one is drawn again.
    while (session == session_)
        session = quint8(QRandomGenerator::global()->bounded(1, 254));
    session_ = session;
    sequence_ = 0;
    framesSent_ = 0;
    // A remainder is dropped, but at least one frame is sent: 50 ms gives 2 frames, 5 ms gives 1.
    framesTotal_ = std::max<int>(1, int(duration / kFramePeriod));
    talking_ = true;
    voice_->restart();
    started_ = std::chrono::steady_clock::now();
    qCInfo(lcTestnet).noquote() << config_.call << "talks in" << config_.room << "for" << duration.count() << "ms";
    // The first frame goes out now rather than at the first timer tick, 20 ms later.
    sendFramesDue();
    frameTimer_.start();
    return true;
}

void StationBot::readDatagrams()
{
    while (socket_.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket_.receiveDatagram();
        // Like a client, only the master is listened to.
        if (datagram.senderAddress() != master_ || datagram.senderPort() != masterPort_)
            continue;
        const QByteArray data = datagram.data();
        if (Wire::hasPrefix(data, "PING")) {
            send(Wire::pong(config_.call, config_.room));
        } else if (Wire::hasPrefix(data, "ACK")) {
            onAccepted();
        } else if (Wire::hasPrefix(data, "REFU")) {
            qCWarning(lcTestnet).noquote() << "bot" << config_.call << "refused, reason" << (data.size() > 4 ? int(quint8(data[4])) : -1);
            // Blocks new transmissions; one under way still runs to its end frame.
            loggedIn_ = false;
            scheduleTimer_.stop();
        }
    }
}

void StationBot::onAccepted()
{
    // Tells the first ACK from a repeated one, so that logging in again does not restart the
    // schedule. After a REFU the next ACK counts as first again.
    const bool first = !loggedIn_.exchange(true);
    send(Wire::info(config_.call, config_.device, config_.version));
    // Joining the room at once, as a room change does, rather than at the first PING.
    send(Wire::pong(config_.call, config_.room));
    if (first && config_.every.count() > 0 && config_.talk.count() > 0)
        scheduleTimer_.start(config_.firstTalk);
}

void StationBot::sendFramesDue()
{
    if (!talking_)
        return;
    // Frames due are worked out from the start time, not from the number of ticks, so a late tick
    // catches up: at 65 ms, 65 / 20 + 1 = 4 frames are due, and those not yet sent go out
    // together.
    const auto elapsed = std::chrono::steady_clock::now() - started_;
    const int due = std::min<int>(framesTotal_, int(elapsed / kFramePeriod) + 1);
    while (framesSent_ < due) {
        // PMSG before the first two frames, as a client does.
        if (sequence_ < 2)
            send(Wire::pmsg(config_.room, config_.message));
        DpcmFrame frame;
        frame.call = config_.call;
        frame.room = config_.room;
        frame.dmrId = config_.dmrId;
        frame.sequence = sequence_++;
        frame.type = DpcmFrame::kVoice;
        frame.session = session_;
        frame.pcm = voice_->nextFrame();
        send(Wire::dpcm(frame));
        ++framesSent_;
    }
    if (framesSent_ >= framesTotal_)
        finishTransmission();
}

void StationBot::finishTransmission()
{
    frameTimer_.stop();
    DpcmFrame end;
    end.call = config_.call;
    end.room = config_.room;
    end.dmrId = config_.dmrId;
    // One past the last voice frame: after frames 0, 1 and 2 the end frame carries 3.
    end.sequence = sequence_;
    end.type = DpcmFrame::kEnd;
    end.session = session_;
    send(Wire::dpcm(end));
    sequence_ = 0;
    talking_ = false;
    ++completed_;
}

void StationBot::send(const QByteArray& datagram)
{
    socket_.writeDatagram(datagram, master_, masterPort_);
}

} // namespace quokka::testnet
