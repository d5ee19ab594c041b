// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "testnet/ActiveTransmission.h"
#include "testnet/DatagramLog.h"
#include "testnet/HttpResponse.h"
#include "testnet/LoginResponse.h"
#include "testnet/MasterConfig.h"
#include "testnet/RequestLog.h"
#include "testnet/StationInfo.h"

#include <QHostAddress>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <memory>

namespace quokka::testnet {

class MasterServer;
class NetworkThreadQueue;

// A test's handle on one master, usable from any thread but the network thread. Each call that
// changes the master returns once the master has applied it.
class MasterControl {
public:
    MasterControl(MasterConfig config, std::shared_ptr<DatagramLog> received, std::shared_ptr<RequestLog> requests);

    const MasterConfig& config() const { return config_; }
    QHostAddress address() const { return config_.address; }
    quint16 udpPort() const { return config_.udpPort; }
    quint16 httpsPort() const { return config_.httpsPort; }

    // LOGIN answers: for every callsign, or for one callsign (which wins).
    void setLoginResponse(const LoginResponse& response);
    void setLoginResponseFor(const QString& call, const LoginResponse& response);
    void clearLoginResponseFor(const QString& call);

    void stopPings();
    void resumePings();
    void setPingInterval(std::chrono::milliseconds interval);
    // A station not heard for this long is dropped (0: never), checked at every ping round.
    void setStationTimeout(std::chrono::milliseconds timeout);

    // The UDP link's impairment both ways, from now on (datagrams already under way keep their time).
    void setImpairment(const LinkImpairment& impairment);

    // The master process started again: sessions forgotten, socket closed and opened anew (what
    // arrives meanwhile is lost). Throws std::runtime_error when the port cannot be bound again.
    void restart();
    // From now on the master answers from this port of its own address (0: from its own port
    // again), as one behind a badly kept NAT might. What it hears still arrives on its own port.
    void answerFromPort(quint16 port);
    // The master's HTTPS presents a certificate from a CA the client was never given (made on the
    // first call), or its own again.
    void setUntrustedCertificate(bool untrusted);

    // Any datagram, from the master's own address and port.
    void sendTo(const QHostAddress& address, quint16 port, const QByteArray& datagram);
    // To a logged-in station; false when none has the callsign.
    bool sendToStation(const QString& call, const QByteArray& datagram);
    // From another source (port 0: any free port), to test that a client drops what does not come
    // from its master.
    void sendFrom(const QHostAddress& source, quint16 sourcePort, const QHostAddress& address, quint16 port,
                  const QByteArray& datagram);

    // HTTPS: answer this path with the given response until cleared (a status other than 200, a
    // body that is not JSON, a scripted feed …).
    void setHttpOverride(const QString& path, const HttpResponse& response);
    void clearHttpOverride(const QString& path);
    const RequestLog& httpRequests() const { return *requests_; }

    // Every datagram received, in order, with its sender.
    const DatagramLog& received() const { return *received_; }
    void clearReceived() { received_->clear(); }
    std::optional<ReceivedDatagram> waitForDatagram(const DatagramLog::Predicate& predicate,
                                                    std::chrono::milliseconds timeout, std::size_t from = 0) const;

    std::vector<StationInfo> stations() const;
    std::optional<StationInfo> station(const QString& call) const;
    std::vector<ActiveTransmission> activeTransmissions() const;

    // For TestNetwork: the server on the network thread and the way there, or nulls once gone.
    void attach(MasterServer* server, NetworkThreadQueue* queue);

private:
    void run(const std::function<void(MasterServer&)>& action) const;

    MasterConfig config_;
    std::unique_ptr<QTemporaryDir> strangerDir_; // the untrusted certificate's
    QSslConfiguration strangerTls_;
    std::shared_ptr<DatagramLog> received_;
    std::shared_ptr<RequestLog> requests_;
    // Set and cleared by TestNetwork on the test's thread.
    MasterServer* server_ = nullptr;
    NetworkThreadQueue* queue_ = nullptr;
};

} // namespace quokka::testnet
