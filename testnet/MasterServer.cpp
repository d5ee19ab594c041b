// SPDX-License-Identifier: GPL-3.0-or-later
#include "testnet/MasterServer.h"

#include "testnet/FeedJson.h"
#include "testnet/TestnetLog.h"
#include "testnet/Wire.h"

#include <QNetworkDatagram>
#include <algorithm>

namespace quokka::testnet {

namespace {
using Clock = std::chrono::steady_clock;

// Plays one master on a single thread, without locks. A datagram goes from the socket through
// toMaster_ to receive(), which logs it, and on to handle(), which updates the station and
// transmission lists; replies, pings and relayed voice leave through sendTo() and fromMaster_. A
// station's address and port identify its session and tie a transmission to it. The ping timer
// also clears out silent stations and stale transmissions, and the HTTPS feeds are built from the
// same lists. start() has to bind the socket before anything can arrive.
bool sameRoom(const QString& a, const QString& b)
{
    return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
}
} // namespace

MasterServer::MasterServer(MasterConfig config, const QSslConfiguration& tls, std::shared_ptr<DatagramLog> received,
                           std::shared_ptr<RequestLog> requests, QObject* parent)
    : QObject(parent),
      config_(std::move(config)),
      tls_(tls),
      socket_(this),
      toMaster_(this),
      fromMaster_(this),
      https_(tls, std::move(requests), this),
      pingTimer_(this),
      received_(std::move(received))
{
    connect(&socket_, &QUdpSocket::readyRead, this, &MasterServer::readDatagrams);
    // Applied through the setter, so the initial impairment and later changes derive the two
    // links' seeds in the same way.
    setImpairment(config_.impairment);
    pingTimer_.setInterval(config_.pingInterval);
    connect(&pingTimer_, &QTimer::timeout, this, &MasterServer::pingAll);

    // The routes hold lambdas instead of finished responses, so a feed is built from the lists as
    // they stand when its lambda runs.
    https_.route(QStringLiteral("/api/rooms4.json"), [this] { return HttpResponse{200, FeedJson::rooms(config_.rooms)}; });
    https_.route(QStringLiteral("/api/active.json"), [this] { return HttpResponse{200, FeedJson::active(activeTransmissions())}; });
    https_.route(QStringLiteral("/api/whois.json"), [this] { return HttpResponse{200, FeedJson::whois(stations())}; });
}

bool MasterServer::start(QString* error)
{
    // Exclusive: two masters (or two tests) must never share one address and port unnoticed.
    if (!socket_.bind(config_.address, config_.udpPort, QAbstractSocket::DontShareAddress)) {
        if (error)
            *error = QStringLiteral("UDP %1:%2: %3").arg(config_.address.toString()).arg(config_.udpPort).arg(socket_.errorString());
        return false;
    }
    if (!https_.listen(config_.address, config_.httpsPort, error))
        return false;
    // Pings begin only once both the UDP socket and the HTTPS server are up.
    pingTimer_.start();
    qCInfo(lcTestnet).noquote() << "master" << config_.name << "on" << config_.address.toString()
                                << "UDP" << config_.udpPort << "HTTPS" << https_.port();
    return true;
}

void MasterServer::setLoginResponse(const LoginResponse& response)
{
    loginResponse_ = response;
}

void MasterServer::setLoginResponseFor(const QString& call, const LoginResponse& response)
{
    // Trimmed and upper-cased to match the callsign handleLogin() looks up; " dl1abc" and "DL1ABC"
    // share one entry, and a second call replaces the first.
    loginResponseByCall_[call.trimmed().toUpper()] = response;
}

void MasterServer::clearLoginResponseFor(const QString& call)
{
    loginResponseByCall_.erase(call.trimmed().toUpper());
}

void MasterServer::setPingsEnabled(bool enabled)
{
    // Starting a QTimer that is already running would restart its period, so repeated enabling
    // must not touch it or the next ping would be put off.
    if (enabled && !pingTimer_.isActive())
        pingTimer_.start();
    else if (!enabled)
        pingTimer_.stop();
}

void MasterServer::setPingInterval(std::chrono::milliseconds interval)
{
    config_.pingInterval = interval;
    pingTimer_.setInterval(interval); // restarts a running timer with the new interval
}

void MasterServer::setImpairment(const LinkImpairment& impairment)
{
    config_.impairment = impairment;
    // Each direction draws from its own sequence, so traffic one way does not change the other's fates.
    toMaster_.setImpairment(impairment.toMaster, impairment.seed);
    // The XOR gives this direction a different seed that still follows from the configured one, so
    // a run with the same seed can be repeated.
    fromMaster_.setImpairment(impairment.fromMaster, impairment.seed ^ 0x9e3779b97f4a7c15ULL);
}

bool MasterServer::restart(QString* error)
{
    qCInfo(lcTestnet).noquote() << "master" << config_.name << "restarts";
    // With the sessions gone, whatever a client sends is ignored until it logs in again. Scripted
    // login answers, the impairment, the answering port, the ping timer and the HTTPS server are
    // left as they were.
    stations_.clear();
    transmissions_.clear();
    socket_.close();
    if (socket_.bind(config_.address, config_.udpPort, QAbstractSocket::DontShareAddress))
        return true;
    if (error)
        *error = socket_.errorString();
    return false;
}

bool MasterServer::answerFromPort(quint16 port, QString* error)
{
    // Released before the new bind, so choosing the same port again does not collide with the old
    // socket. If the bind fails, answers leave from the master's own socket.
    answerSocket_.reset();
    if (port == 0)
        return true;
    auto socket = std::make_unique<QUdpSocket>();
    if (!socket->bind(config_.address, port, QAbstractSocket::DontShareAddress)) {
        if (error)
            *error = socket->errorString();
        return false;
    }
    answerSocket_ = std::move(socket);
    return true;
}

void MasterServer::sendTo(const QHostAddress& address, quint16 port, const QByteArray& datagram)
{
    // The socket is chosen when the link lets the datagram through, not when sendTo() is called,
    // so a delayed datagram leaves from the port in force at that moment. The captures are copies
    // because the caller's objects may be gone by then.
    fromMaster_.pass([this, address, port, datagram] {
        QUdpSocket& socket = answerSocket_ ? *answerSocket_ : socket_;
        socket.writeDatagram(datagram, address, port);
    });
}

bool MasterServer::sendToStation(const QString& call, const QByteArray& datagram)
{
    for (const auto& station : stations_) {
        if (station.info.call.compare(call.trimmed(), Qt::CaseInsensitive) == 0) {
            sendTo(station.endpoint.address, station.endpoint.port, datagram);
            // True means the datagram was handed to the link, which may still lose it.
            return true;
        }
    }
    return false;
}

std::vector<StationInfo> MasterServer::stations() const
{
    std::vector<StationInfo> out;
    for (const auto& station : stations_)
        out.push_back(station.info);
    return out;
}

std::vector<ActiveTransmission> MasterServer::activeTransmissions()
{
    // Done here as well as at each ping, so the result stays current while pings are stopped.
    dropStaleTransmissions();
    const auto now = Clock::now();
    std::vector<ActiveTransmission> out;
    for (const auto& tx : transmissions_) {
        const Station* station = findStation(tx.endpoint);
        if (!station)
            continue;
        // The duration comes from the steady clock, so a change of the system time cannot distort
        // it; the UTC start is kept only for display.
        out.push_back({station->info.call, station->info.room, station->info.message, tx.dmrId, tx.session,
                       tx.startedUtc, std::chrono::duration_cast<std::chrono::milliseconds>(now - tx.started)});
    }
    return out;
}

void MasterServer::readDatagrams()
{
    // Everything pending is drained, because one readyRead may stand for several datagrams.
    while (socket_.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket_.receiveDatagram();
        if (!datagram.isValid())
            continue;
        const Endpoint from{datagram.senderAddress(), quint16(datagram.senderPort())};
        toMaster_.pass([this, from, data = datagram.data()] { receive(from, data); });
    }
}

void MasterServer::receive(const Endpoint& from, const QByteArray& datagram)
{
    // Recorded as the master gets it: after the link's delay, loss, reordering and duplication.
    received_->append({from.address, from.port, datagram, Clock::now()});
    // Logging comes before any check, so the log also holds datagrams that handle() ignores, such
    // as those from unknown senders.
    handle(from, datagram);
}

void MasterServer::handle(const Endpoint& from, const QByteArray& datagram)
{
    if (Wire::hasPrefix(datagram, "LOGIN")) {
        handleLogin(from, datagram);
        return;
    }
    // Points into stations_, so it is valid only until that vector changes.
    Station* station = findStation(from);
    // Anything but a LOGIN from an address that has not logged in is dropped.
    if (!station)
        return;
    // Any datagram from a known station counts as a sign of life, even one with a prefix not
    // handled below.
    station->lastHeard = Clock::now();
    if (Wire::hasPrefix(datagram, "LOGOUT")) {
        // Logged before forget(), which erases the entry that station points to.
        qCInfo(lcTestnet).noquote() << config_.name << "logout" << station->info.call;
        forget(from);
    } else if (Wire::hasPrefix(datagram, "INFO")) {
        // Read from the end: device (20) and version (5) follow a callsign of 8 or more characters.
        if (datagram.size() >= 4 + 8 + 20 + 5) {
            // Counting from the end copes with long callsigns: in 37 bytes the device starts at 12
            // and the version at 32, in 40 bytes at 15 and 35.
            station->info.device = Wire::field(datagram, datagram.size() - 25, 20);
            station->info.version = Wire::field(datagram, datagram.size() - 5);
        }
    } else if (Wire::hasPrefix(datagram, "PONG")) {
        const QString room = Wire::field(datagram, 12);
        if (room != station->info.room)
            qCInfo(lcTestnet).noquote() << config_.name << station->info.call << "in room" << room;
        // The room is learnt only from a PONG, so after a login a station neither sends nor
        // receives voice until it has answered with one.
        station->info.room = room;
    } else if (Wire::hasPrefix(datagram, "PMSG")) {
        // A message that does not parse leaves the previous one in place.
        if (const auto pmsg = Wire::parsePmsg(datagram))
            station->info.message = pmsg->second;
    } else if (Wire::hasPrefix(datagram, "DPCM")) {
        handleVoice(from, *station, datagram);
    }
}

void MasterServer::handleLogin(const Endpoint& from, const QByteArray& datagram)
{
    // The code fills the last 8 bytes; a callsign longer than 8 characters arrives whole before it.
    if (datagram.size() < 5 + 8 + 8)
        return;
    // What lies between the 5-byte prefix and the code is the callsign: 21 bytes leave 8 for it,
    // 24 leave 11.
    const QString call = Wire::field(datagram, 5, datagram.size() - 5 - 8).toUpper();
    if (call.isEmpty())
        return;
    // Decided before any session is touched: silence leaves an existing session alone, a refusal
    // ends the one at this endpoint, and acceptance replaces it.
    const LoginResponse response = loginResponseFor(call);
    switch (response.kind) {
    case LoginResponse::Kind::Silent:
        qCInfo(lcTestnet).noquote() << config_.name << "login" << call << "left unanswered";
        return;
    case LoginResponse::Kind::Refuse:
        qCInfo(lcTestnet).noquote() << config_.name << "login" << call << "refused, reason" << response.reason;
        forget(from);
        sendTo(from.address, from.port, Wire::refu(response.reason));
        return;
    case LoginResponse::Kind::Accept:
        break;
    }
    // One session per callsign: a new login (a reconnect from a new socket) replaces the old one.
    std::erase_if(stations_, [&](const Station& s) { return s.info.call == call || s.endpoint == from; });
    // Must run after the old sessions are erased and before the new one is added. Otherwise a
    // transmission left over from an earlier login at the same endpoint would find a station again
    // and survive.
    std::erase_if(transmissions_, [&](const Transmission& t) { return !findStation(t.endpoint); });
    Station station;
    station.endpoint = from;
    station.info.call = call;
    station.info.address = from.address;
    station.info.port = from.port;
    station.lastHeard = Clock::now();
    stations_.push_back(station);
    qCInfo(lcTestnet).noquote() << config_.name << "login" << call << "from" << from.address.toString() << from.port;
    sendTo(from.address, from.port, Wire::ack());
}

void MasterServer::handleVoice(const Endpoint& from, Station& sender, const QByteArray& datagram)
{
    // Only whole frames travel, and only from a station that has told us its room.
    if (datagram.size() != Wire::kFrameSize || sender.info.room.isEmpty())
        return;
    const auto frame = Wire::parseDpcm(datagram);
    const auto now = Clock::now();
    // Each endpoint has at most one open transmission, so the first match is the only one.
    auto tx = std::find_if(transmissions_.begin(), transmissions_.end(),
                           [&](const Transmission& t) { return t.endpoint == from; });
    if (frame->type == DpcmFrame::kEnd) {
        // An end frame without an open transmission changes nothing here, but is still relayed
        // below.
        if (tx != transmissions_.end())
            transmissions_.erase(tx);
    } else if (tx == transmissions_.end() || tx->session != frame->session) {
        // A new session number starts a new transmission even if the end frame of the last one was
        // lost: going from session 7 to 8 drops the entry for 7 and starts the time afresh.
        if (tx != transmissions_.end())
            transmissions_.erase(tx);
        transmissions_.push_back({from, frame->session, frame->dmrId, QDateTime::currentDateTimeUtc(), now, now});
    } else {
        // Keeps dropStaleTransmissions() from removing a transmission that is still running.
        tx->lastFrame = now;
    }
    // The frame goes out unchanged to the others in the room, never back to its sender.
    for (const auto& station : stations_) {
        if (!(station.endpoint == from) && sameRoom(station.info.room, sender.info.room))
            sendTo(station.endpoint.address, station.endpoint.port, datagram);
    }
}

void MasterServer::pingAll()
{
    // Cleaning up first spares dropped stations a ping. As silence is checked only here, a station
    // can outlive its timeout by up to one ping interval, and none is dropped while pings are
    // stopped.
    dropSilentStations();
    dropStaleTransmissions();
    for (const auto& station : stations_)
        sendTo(station.endpoint.address, station.endpoint.port, Wire::ping());
}

void MasterServer::dropSilentStations()
{
    if (config_.stationTimeout.count() <= 0)
        return;
    const auto limit = Clock::now() - config_.stationTimeout;
    // Collected first, because forget() erases from stations_ and would invalidate the loop over
    // it.
    std::vector<Endpoint> silent;
    for (const auto& station : stations_) {
        if (station.lastHeard < limit)
            silent.push_back(station.endpoint);
    }
    for (const auto& endpoint : silent) {
        // The lookup cannot fail: the endpoint was just taken from stations_, and handleLogin()
        // keeps endpoints unique.
        qCInfo(lcTestnet).noquote() << config_.name << "dropped silent station" << findStation(endpoint)->info.call;
        forget(endpoint);
    }
}

void MasterServer::dropStaleTransmissions()
{
    const auto limit = Clock::now() - config_.transmissionTimeout;
    // With a timeout of 2000 ms, a last frame 2001 ms old removes the entry, while one exactly
    // 2000 ms old keeps it.
    std::erase_if(transmissions_, [&](const Transmission& t) { return t.lastFrame < limit; });
}

void MasterServer::forget(const Endpoint& endpoint)
{
    // Both lists are cleared together so that no transmission outlives its session; an unknown
    // endpoint has no effect.
    std::erase_if(stations_, [&](const Station& s) { return s.endpoint == endpoint; });
    std::erase_if(transmissions_, [&](const Transmission& t) { return t.endpoint == endpoint; });
}

LoginResponse MasterServer::loginResponseFor(const QString& call) const
{
    // Expects the callsign already in upper case, as the keys are stored that way and the lookup
    // is exact.
    const auto it = loginResponseByCall_.find(call);
    return it != loginResponseByCall_.end() ? it->second : loginResponse_;
}

MasterServer::Station* MasterServer::findStation(const Endpoint& endpoint)
{
    const auto it = std::find_if(stations_.begin(), stations_.end(), [&](const Station& s) { return s.endpoint == endpoint; });
    // Null means not logged in. Adding or erasing a station can invalidate the pointer, so callers
    // must not keep it across such a change.
    return it != stations_.end() ? &*it : nullptr;
}

} // namespace quokka::testnet
