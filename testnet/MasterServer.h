// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "testnet/ActiveTransmission.h"
#include "testnet/DatagramLog.h"
#include "testnet/HttpsServer.h"
#include "testnet/ImpairedLink.h"
#include "testnet/LoginResponse.h"
#include "testnet/MasterConfig.h"
#include "testnet/StationInfo.h"

#include <QObject>
#include <QTimer>
#include <QUdpSocket>
#include <chrono>
#include <map>
#include <memory>

class QNetworkDatagram;

namespace quokka::testnet {

// One master: the UDP link on its own address and its HTTPS feeds. Lives on the network thread;
// every method must be called there (MasterControl carries calls over from other threads).
class MasterServer : public QObject {
    Q_OBJECT
public:
    MasterServer(MasterConfig config, const QSslConfiguration& tls, std::shared_ptr<DatagramLog> received,
                 std::shared_ptr<RequestLog> requests, QObject* parent = nullptr);

    bool start(QString* error);
    const MasterConfig& config() const { return config_; }
    HttpsServer& https() { return https_; }
    // The TLS set-up the master started with.
    const QSslConfiguration& tls() const { return tls_; }

    void setLoginResponse(const LoginResponse& response);
    void setLoginResponseFor(const QString& call, const LoginResponse& response);
    void clearLoginResponseFor(const QString& call);
    void setPingsEnabled(bool enabled);
    void setPingInterval(std::chrono::milliseconds interval);
    void setStationTimeout(std::chrono::milliseconds timeout) { config_.stationTimeout = timeout; }
    void setImpairment(const LinkImpairment& impairment);
    // As a master process started again: every session forgotten, the socket closed and bound anew.
    bool restart(QString* error);
    // Everything the master sends leaves from this port of its address (0: its own socket again).
    bool answerFromPort(quint16 port, QString* error);

    // From the master's own socket (or the one answerFromPort chose).
    void sendTo(const QHostAddress& address, quint16 port, const QByteArray& datagram);
    bool sendToStation(const QString& call, const QByteArray& datagram);

    std::vector<StationInfo> stations() const;
    std::vector<ActiveTransmission> activeTransmissions();

private:
    struct Endpoint {
        QHostAddress address;
        quint16 port = 0;
        bool operator==(const Endpoint& other) const = default;
    };
    struct Station {
        Endpoint endpoint;
        StationInfo info;
        std::chrono::steady_clock::time_point lastHeard;
    };
    struct Transmission {
        Endpoint endpoint;
        quint8 session = 0;
        quint32 dmrId = 0;
        QDateTime startedUtc;
        std::chrono::steady_clock::time_point started;
        std::chrono::steady_clock::time_point lastFrame;
    };

    void readDatagrams();
    void receive(const Endpoint& from, const QByteArray& datagram);
    void handle(const Endpoint& from, const QByteArray& datagram);
    void handleLogin(const Endpoint& from, const QByteArray& datagram);
    void handleVoice(const Endpoint& from, Station& sender, const QByteArray& datagram);
    void pingAll();
    void dropSilentStations();
    void dropStaleTransmissions();
    void forget(const Endpoint& endpoint);
    LoginResponse loginResponseFor(const QString& call) const;

    MasterConfig config_;
    QSslConfiguration tls_;
    QUdpSocket socket_;
    std::unique_ptr<QUdpSocket> answerSocket_; // answerFromPort's, when set
    ImpairedLink toMaster_;   // what the stations send, before the master sees it
    ImpairedLink fromMaster_; // everything the master sends from its socket
    HttpsServer https_;
    QTimer pingTimer_;
    std::shared_ptr<DatagramLog> received_;
    LoginResponse loginResponse_;
    std::map<QString, LoginResponse> loginResponseByCall_;
    Station* findStation(const Endpoint& endpoint);

    std::vector<Station> stations_;           // in login order
    std::vector<Transmission> transmissions_; // in order of their first frame
};

} // namespace quokka::testnet
