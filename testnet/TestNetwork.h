// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "testnet/AprsIsControl.h"
#include "testnet/CorvaneControl.h"
#include "testnet/LogbookServices.h"
#include "testnet/MasterControl.h"
#include "testnet/RequestLog.h"
#include "testnet/TestNetworkConfig.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace quokka::testnet {

class AprsIsServer;
class CorvaneService;
class HttpsServer;
class LogbookServer;
class MasterServer;
class NetworkThreadQueue;
class StationBot;
class WebServices;

// A whole local network: the directory host, its masters and their bots, running on a thread of
// its own. The constructor returns once everything listens (or throws std::runtime_error); the
// destructor stops and joins the thread. A test creates one on the stack and needs no event
// loop of its own.
//
// Qt needs a QCoreApplication for the thread's event loop. When none exists, the network creates
// one and keeps it for its own lifetime; networks that share such an application must end in the
// reverse order of their creation (automatic on the stack). A test that needs the application to
// outlive the network creates its own first.
class TestNetwork {
public:
    explicit TestNetwork(TestNetworkConfig config);
    ~TestNetwork();
    TestNetwork(const TestNetwork&) = delete;
    TestNetwork& operator=(const TestNetwork&) = delete;

    const TestNetworkConfig& config() const { return config_; }

    MasterControl& master(std::size_t index = 0);
    std::size_t masterCount() const { return masters_.size(); }

    // PEM file of the CA that signed every server certificate of this network.
    QString caFile() const;
    // https://<directory address>:<port>, whose /masters.json lists the masters.
    QUrl directoryUrl() const;
    // The client's config.ini section that points it at this network (its web services included).
    QString servicesSection() const;

    // https://<directory address>:<webPort>: the QRZ and RadioID stand-ins.
    QUrl webUrl() const;
    // Answer this path of the web services with this until cleared.
    void setWebOverride(const QString& path, const HttpResponse& response);
    void clearWebOverride(const QString& path);
    const RequestLog& webRequests() const { return *webRequests_; }

    // The directory host's /masters.json (or any path) answered with this until cleared.
    void setDirectoryOverride(const QString& path, const HttpResponse& response);
    void clearDirectoryOverride(const QString& path);
    const RequestLog& directoryRequests() const { return *directoryRequests_; }

    // The Corvane service (spot feed and spot form) on https://<directory address>:<corvanePort>.
    CorvaneControl& corvane() { return *corvane_; }
    QUrl corvaneUrl() const;

    // Bots, in the order of config().bots.
    std::size_t botCount() const { return bots_.size(); }
    bool botLoggedIn(std::size_t bot) const;
    int botTransmissions(std::size_t bot) const; // completed so far
    // The bot sends LOGIN again (bots, unlike clients, never notice that their master forgot them).
    void botLogIn(std::size_t bot);
    // Makes the bot talk now; false when it is already talking or not logged in.
    bool botTalk(std::size_t bot, std::chrono::milliseconds duration);

    // The APRS-IS server; the client takes its host and port from its [APRS] settings.
    AprsIsControl& aprsIs() { return *aprsIs_; }
    // The eQSL upload endpoint and the QRZ logbook API (servicesSection() points the client there).
    LogbookServices& logbook() { return *logbook_; }

    // Polls the condition every few milliseconds until it holds or the time-out runs out.
    static bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

private:
    void start();
    void shutDown();
    void runOnNetworkThread(const std::function<void()>& action);

    // Kept before application_ so that they outlive it: QCoreApplication holds on to argc.
    int argc_ = 1;
    char programName_[16] = "quokka-testnet";
    char* argv_[2] = {programName_, nullptr};
    std::unique_ptr<QCoreApplication> application_;

    TestNetworkConfig config_;
    std::unique_ptr<QTemporaryDir> temporaryDir_;
    QString caFile_;
    QThread thread_;
    std::unique_ptr<NetworkThreadQueue> queue_; // lives on thread_, carries work there
    std::shared_ptr<RequestLog> directoryRequests_;
    std::shared_ptr<RequestLog> webRequests_;
    std::vector<std::unique_ptr<MasterControl>> masters_;
    std::unique_ptr<AprsIsControl> aprsIs_;
    std::shared_ptr<LogbookServices> logbook_;
    std::shared_ptr<CorvaneControl> corvane_;
    // Created and destroyed on thread_.
    std::unique_ptr<HttpsServer> directory_;
    std::unique_ptr<WebServices> web_;
    std::unique_ptr<CorvaneService> corvaneService_;
    std::vector<std::unique_ptr<MasterServer>> masterServers_;
    std::vector<std::unique_ptr<StationBot>> bots_;
    std::unique_ptr<AprsIsServer> aprsIsServer_;
    std::unique_ptr<LogbookServer> logbookServer_;
};

} // namespace quokka::testnet
