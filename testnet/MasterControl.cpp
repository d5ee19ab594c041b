// SPDX-License-Identifier: GPL-3.0-or-later
#include "testnet/MasterControl.h"

#include "testnet/MasterServer.h"
#include "testnet/NetworkThreadQueue.h"
#include "testnet/TestCertificates.h"

#include <QThread>
#include <QUdpSocket>
#include <stdexcept>

namespace quokka::testnet {

// Carries a test's calls over to a MasterServer that lives on the network thread. Nearly every
// method wraps its work in a lambda for run(), which blocks until the queue has executed it, so
// the lambdas can capture locals by reference and write results or error texts into them. attach()
// must have supplied the server and its queue first, otherwise run() throws std::logic_error.
// Failures reported by the server become std::runtime_error on the caller's thread. The datagram
// log is shared with the server and is read without that detour.
MasterControl::MasterControl(MasterConfig config, std::shared_ptr<DatagramLog> received,
                             std::shared_ptr<RequestLog> requests)
    : config_(std::move(config)), received_(std::move(received)), requests_(std::move(requests))
{
}

void MasterControl::attach(MasterServer* server, NetworkThreadQueue* queue)
{
    server_ = server;
    queue_ = queue;
}

// Const only towards this handle: the action gets a mutable server, which lets the const getters
// use the same path as the setters.
void MasterControl::run(const std::function<void(MasterServer&)>& action) const
{
    MasterServer* server = server_;
    if (!server)
        throw std::logic_error("the master is not running");
    // On the network thread the blocking wait below would never end, because the queued action
    // could run only after the caller had returned.
    if (server->thread() == QThread::currentThread())
        throw std::logic_error("MasterControl is for other threads than the network thread");
    queue_->runBlocking([&] { action(*server); });
}

void MasterControl::setLoginResponse(const LoginResponse& response)
{
    run([&](MasterServer& m) { m.setLoginResponse(response); });
}

void MasterControl::setLoginResponseFor(const QString& call, const LoginResponse& response)
{
    run([&](MasterServer& m) { m.setLoginResponseFor(call, response); });
}

void MasterControl::clearLoginResponseFor(const QString& call)
{
    run([&](MasterServer& m) { m.clearLoginResponseFor(call); });
}

void MasterControl::stopPings()
{
    run([](MasterServer& m) { m.setPingsEnabled(false); });
}

void MasterControl::resumePings()
{
    run([](MasterServer& m) { m.setPingsEnabled(true); });
}

void MasterControl::setImpairment(const LinkImpairment& impairment)
{
    // The server comes first, so config_ keeps its old value when run() throws.
    run([&](MasterServer& m) { m.setImpairment(impairment); });
    config_.impairment = impairment;
}

void MasterControl::setPingInterval(std::chrono::milliseconds interval)
{
    config_.pingInterval = interval;
    run([&](MasterServer& m) { m.setPingInterval(interval); });
}

void MasterControl::restart()
{
    QString error;
    bool bound = false;
    // The result is carried out in locals and thrown only after run() is back, so the exception
    // surfaces in the test and not on the network thread.
    run([&](MasterServer& m) { bound = m.restart(&error); });
    if (!bound)
        throw std::runtime_error(QStringLiteral("restarting the master: %1").arg(error).toStdString());
}

void MasterControl::answerFromPort(quint16 port)
{
    QString error;
    bool bound = false;
    run([&](MasterServer& m) { bound = m.answerFromPort(port, &error); });
    if (!bound)
        throw std::runtime_error(QStringLiteral("answering from port %1: %2").arg(port).arg(error).toStdString());
}

void MasterControl::setUntrustedCertificate(bool untrusted)
{
    // Made once, on the calling thread, and reused by later calls. The member keeps the directory
    // alive, since QTemporaryDir deletes its files when destroyed.
    if (untrusted && !strangerDir_) {
        strangerDir_ = std::make_unique<QTemporaryDir>();
        strangerTls_ = TestCertificates::create(strangerDir_->path(), {config_.address}).serverConfiguration();
    }
    run([&](MasterServer& m) { m.https().setTlsConfiguration(untrusted ? strangerTls_ : m.tls()); });
}

void MasterControl::setStationTimeout(std::chrono::milliseconds timeout)
{
    config_.stationTimeout = timeout;
    run([&](MasterServer& m) { m.setStationTimeout(timeout); });
}

void MasterControl::sendTo(const QHostAddress& address, quint16 port, const QByteArray& datagram)
{
    run([&](MasterServer& m) { m.sendTo(address, port, datagram); });
}

bool MasterControl::sendToStation(const QString& call, const QByteArray& datagram)
{
    bool sent = false;
    run([&](MasterServer& m) { sent = m.sendToStation(call, datagram); });
    return sent;
}

void MasterControl::sendFrom(const QHostAddress& source, quint16 sourcePort, const QHostAddress& address,
                             quint16 port, const QByteArray& datagram)
{
    QString error;
    // The socket lives only inside the action, on the network thread, and its port is free again
    // afterwards. The datagram does not pass the master's impaired link, so no configured delay or
    // loss touches it. An empty error text stands for success.
    run([&](MasterServer& m) {
        QUdpSocket socket;
        if (!socket.bind(source, sourcePort))
            error = socket.errorString();
        else if (socket.writeDatagram(datagram, address, port) != datagram.size())
            error = socket.errorString();
    });
    if (!error.isEmpty())
        throw std::runtime_error(QStringLiteral("sending from %1:%2: %3").arg(source.toString()).arg(sourcePort).arg(error).toStdString());
}

void MasterControl::setHttpOverride(const QString& path, const HttpResponse& response)
{
    run([&](MasterServer& m) { m.https().setOverride(path, response); });
}

void MasterControl::clearHttpOverride(const QString& path)
{
    run([&](MasterServer& m) { m.https().clearOverride(path); });
}

std::optional<ReceivedDatagram> MasterControl::waitForDatagram(const DatagramLog::Predicate& predicate,
                                                               std::chrono::milliseconds timeout, std::size_t from) const
{
    // Waits on the calling thread without run(), leaving the network thread free to append the
    // datagram being waited for.
    return received_->waitFor(predicate, timeout, from);
}

std::vector<StationInfo> MasterControl::stations() const
{
    std::vector<StationInfo> out;
    // Copied on the network thread, so the caller holds a snapshot that later logins or room
    // changes do not alter.
    run([&](MasterServer& m) { out = m.stations(); });
    return out;
}

std::optional<StationInfo> MasterControl::station(const QString& call) const
{
    for (auto& s : stations()) {
        // Spaces around the argument and its case do not matter: " dl1abc " finds DL1ABC.
        if (s.call.compare(call.trimmed(), Qt::CaseInsensitive) == 0)
            return s;
    }
    return std::nullopt;
}

std::vector<ActiveTransmission> MasterControl::activeTransmissions() const
{
    std::vector<ActiveTransmission> out;
    // The server drops stale transmissions before it answers, so this query also changes its list.
    run([&](MasterServer& m) { out = m.activeTransmissions(); });
    return out;
}

} // namespace quokka::testnet
