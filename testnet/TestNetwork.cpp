// SPDX-License-Identifier: GPL-3.0-or-later
#include "testnet/TestNetwork.h"

#include "testnet/AprsIsServer.h"
#include "testnet/ClipVoice.h"
#include "testnet/CorvaneService.h"
#include "testnet/FeedJson.h"
#include "testnet/HttpsServer.h"
#include "testnet/LogbookServer.h"
#include "testnet/MasterServer.h"
#include "testnet/NetworkThreadQueue.h"
#include "testnet/RiffWavReader.h"
#include "testnet/StationBot.h"
#include "testnet/TestCertificates.h"
#include "testnet/ToneVoice.h"
#include "testnet/WebServices.h"

#include <stdexcept>
#include <thread>

namespace quokka::testnet {

// Runs a set of local servers and talking stations on one network thread and lets callers steer
// them from their own. start does the work of construction in a fixed order: check the bots, make
// certificates, load voices, build the controls, start the thread, then open the servers and bots
// on it. Later calls that change those objects go through runOnNetworkThread, which blocks until
// the work is done. shutDown takes down whatever has been built, both for the destructor and after
// a failed start.
TestNetwork::TestNetwork(TestNetworkConfig config)
    : config_(std::move(config)), directoryRequests_(std::make_shared<RequestLog>()),
      webRequests_(std::make_shared<RequestLog>()), logbook_(std::make_shared<LogbookServices>()),
      corvane_(std::make_shared<CorvaneControl>())
{
    // Qt's event handling needs an application object; one that the caller already made is used as
    // it is.
    if (!QCoreApplication::instance())
        application_ = std::make_unique<QCoreApplication>(argc_, argv_);
    try {
        start();
    } catch (...) {
        // The destructor does not run when a constructor throws, and destroying a QThread that is
        // still running aborts the program.
        shutDown();
        throw;
    }
}

TestNetwork::~TestNetwork()
{
    shutDown();
}

void TestNetwork::start()
{
    for (const auto& bot : config_.bots) {
        // Checked before anything is built, since the index is later used on the masters without a
        // range check.
        if (bot.master >= config_.masters.size())
            throw std::invalid_argument(QStringLiteral("bot %1 names master %2, which does not exist")
                                            .arg(bot.call).arg(bot.master).toStdString());
    }

    QString certificateDir = config_.certificateDir;
    if (certificateDir.isEmpty()) {
        // A member rather than a local, because QTemporaryDir removes its directory when destroyed
        // and the CA file is needed after start returns.
        temporaryDir_ = std::make_unique<QTemporaryDir>();
        if (!temporaryDir_->isValid())
            throw std::runtime_error("cannot create a temporary directory for the test certificates");
        certificateDir = temporaryDir_->path();
    }
    // The certificate covers the directory and the masters. The APRS-IS address is left out, as
    // that server gets no TLS configuration.
    QList<QHostAddress> addresses{config_.directoryAddress};
    for (const auto& master : config_.masters)
        addresses << master.address;
    const TestCertificates certificates = TestCertificates::create(certificateDir, addresses);
    caFile_ = certificates.caFile();
    const QSslConfiguration tls = certificates.serverConfiguration();

    // The voices are read here, so that a bad WAV file is reported before anything starts.
    std::vector<std::unique_ptr<VoiceSource>> voices;
    // Pushes one voice per bot, tone or clip, so that voices[i] belongs to bots[i] when they are
    // paired below.
    for (const auto& bot : config_.bots) {
        if (bot.wavFile.isEmpty()) {
            voices.push_back(std::make_unique<ToneVoice>(bot.toneHz));
            continue;
        }
        QString error;
        auto samples = RiffWavReader::readFile(bot.wavFile, &error);
        if (!samples)
            throw std::runtime_error(QStringLiteral("bot %1: %2").arg(bot.call, error).toStdString());
        voices.push_back(std::make_unique<ClipVoice>(std::move(*samples)));
    }

    struct Logs {
        std::shared_ptr<DatagramLog> received = std::make_shared<DatagramLog>();
        std::shared_ptr<RequestLog> requests = std::make_shared<RequestLog>();
    };
    // Each pair of logs is shared by a master's control on the caller's side and its server on the
    // network thread.
    std::vector<Logs> logs(config_.masters.size());
    for (std::size_t i = 0; i < config_.masters.size(); ++i)
        masters_.push_back(std::make_unique<MasterControl>(config_.masters[i], logs[i].received, logs[i].requests));

    // A null address means that APRS-IS shares the directory's address.
    const QHostAddress aprsIsAddress =
        config_.aprsIsAddress.isNull() ? config_.directoryAddress : config_.aprsIsAddress;
    auto aprsIsLines = std::make_shared<LineLog>();
    aprsIs_ = std::make_unique<AprsIsControl>(aprsIsAddress, config_.aprsIsPort, aprsIsLines);

    // The queue exists before the thread starts, so the thread's first use of it is ordered after
    // its construction.
    queue_ = std::make_unique<NetworkThreadQueue>();
    // A queued call runs on the thread its receiver belongs to, so this move is what brings drain
    // onto the network thread.
    queue_->moveToThread(&thread_);
    thread_.setObjectName(QStringLiteral("testnet"));
    thread_.start();

    QString error;
    // Servers and bots are created here because Qt sockets and timers must be used on the thread
    // they belong to. Capturing locals by reference works since the call blocks. On a failed
    // listen or start the lambda returns early with error set, and later members stay empty.
    runOnNetworkThread([&] {
        directory_ = std::make_unique<HttpsServer>(tls, directoryRequests_);
        // The route handler keeps its own copy of the list, so answering a request does not reach
        // into config_.
        const std::vector<MasterConfig> masters = config_.masters;
        directory_->route(QStringLiteral("/masters.json"),
                          [masters] { return HttpResponse{200, FeedJson::masters(masters)}; });
        if (!directory_->listen(config_.directoryAddress, config_.directoryPort, &error))
            return;
        corvaneService_ = std::make_unique<CorvaneService>(tls, corvane_);
        if (!corvaneService_->listen(config_.directoryAddress, config_.corvanePort, &error))
            return;

        // Bots with an id are added after the configured users, so that their callsigns can be
        // looked up too. An id of 0 counts as having none.
        std::vector<RadioIdUser> registered = config_.radioIdUsers;
        for (const BotConfig& bot : config_.bots) {
            if (bot.dmrId != 0)
                registered.push_back({.id = bot.dmrId, .call = bot.call});
        }
        web_ = std::make_unique<WebServices>(tls, webRequests_, config_.qrzStations, std::move(registered));
        if (!web_->listen(config_.directoryAddress, config_.webPort, &error))
            return;

        for (std::size_t i = 0; i < config_.masters.size(); ++i) {
            masterServers_.push_back(
                std::make_unique<MasterServer>(config_.masters[i], tls, logs[i].received, logs[i].requests));
            if (!masterServers_.back()->start(&error))
                return;
        }
        aprsIsServer_ = std::make_unique<AprsIsServer>(aprsIsLines);
        if (!aprsIsServer_->listen(aprsIsAddress, config_.aprsIsPort, &error))
            return;
        logbookServer_ = std::make_unique<LogbookServer>(tls, logbook_);
        if (!logbookServer_->listen(config_.directoryAddress, config_.logbookPort, &error))
            return;
        // Done only after listen, because the URL takes the port that the server itself reports.
        logbook_->setBaseUrl(QStringLiteral("https://%1:%2")
                                 .arg(config_.directoryAddress.toString())
                                 .arg(logbookServer_->port()));

        // Bots come last: each sends its login as it starts, so its master has to be listening by
        // then.
        for (std::size_t i = 0; i < config_.bots.size(); ++i) {
            const MasterConfig& master = config_.masters[config_.bots[i].master];
            bots_.push_back(std::make_unique<StationBot>(config_.bots[i], std::move(voices[i]), master.address,
                                                         master.udpPort));
            if (!bots_.back()->start(&error))
                return;
        }
    });
    // Thrown on the calling thread, so the constructor's handler takes down the part that did
    // start.
    if (!error.isEmpty())
        throw std::runtime_error(error.toStdString());
    // Reached only when every server has started, so both vectors have the same length and order.
    for (std::size_t i = 0; i < masters_.size(); ++i)
        masters_[i]->attach(masterServers_[i].get(), queue_.get());
    aprsIs_->attach(aprsIsServer_.get(), queue_.get());
}

void TestNetwork::shutDown()
{
    // Detached first, while the servers and the queue still exist, so that no control is left
    // pointing at a destroyed one.
    for (auto& master : masters_)
        master->attach(nullptr, nullptr);
    if (aprsIs_)
        aprsIs_->attach(nullptr, nullptr);
    // False when start failed before the thread ran. queue_ may then be null, so
    // runOnNetworkThread must not be called.
    if (thread_.isRunning()) {
        runOnNetworkThread([this] {
            // Destroyed on the thread they live on, as their sockets and timers require. Bots go
            // before the masters they send to.
            bots_.clear();
            masterServers_.clear();
            web_.reset();
            corvaneService_.reset();
            directory_.reset();
            aprsIsServer_.reset();
            logbookServer_.reset();
        });
        // quit ends the event loop and wait joins the thread. Only then can the queue, which
        // belongs to that thread, be destroyed from here.
        thread_.quit();
        thread_.wait();
    }
    queue_.reset();
}

void TestNetwork::runOnNetworkThread(const std::function<void()>& action)
{
    queue_->runBlocking(action);
}

MasterControl& TestNetwork::master(std::size_t index)
{
    // An index out of range throws std::out_of_range.
    return *masters_.at(index);
}

QString TestNetwork::caFile() const
{
    return caFile_;
}

QUrl TestNetwork::directoryUrl() const
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(config_.directoryAddress.toString());
    url.setPort(config_.directoryPort);
    return url;
}

QString TestNetwork::servicesSection() const
{
    // The client has one HTTPS port for every master; each master has its own address.
    const quint16 httpsPort = config_.masters.empty() ? 443 : config_.masters.front().httpsPort;
    const QString web = webUrl().toString();
    // A single arg call replaces every %3, so the four web entries share one URL.
    return QStringLiteral("[SERVICES]\ndirectory = %1\nmaster_https_port = %2\nqrz = %3\nradioid = %3\n"
                          "radioid_files = %3\nupdate_site = %3\nca_file = %4\n")
               .arg(directoryUrl().toString())
               .arg(httpsPort)
               .arg(web)
               .arg(caFile_)
        + QStringLiteral("eqsl = %1\nqrz_logbook = %2\n").arg(logbook_->eqslUrl(), logbook_->qrzLogbookUrl())
        + QStringLiteral("corvane = %1\n").arg(corvaneUrl().toString());
}

QUrl TestNetwork::corvaneUrl() const
{
    QUrl url = directoryUrl();
    url.setPort(config_.corvanePort);
    return url;
}

QUrl TestNetwork::webUrl() const
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(config_.directoryAddress.toString());
    url.setPort(config_.webPort);
    return url;
}

void TestNetwork::setWebOverride(const QString& path, const HttpResponse& response)
{
    // Returns only after the override is in place, so a request made afterwards meets it.
    runOnNetworkThread([&] { web_->server().setOverride(path, response); });
}

void TestNetwork::clearWebOverride(const QString& path)
{
    runOnNetworkThread([&] { web_->server().clearOverride(path); });
}

void TestNetwork::setDirectoryOverride(const QString& path, const HttpResponse& response)
{
    runOnNetworkThread([&] { directory_->setOverride(path, response); });
}

void TestNetwork::clearDirectoryOverride(const QString& path)
{
    runOnNetworkThread([&] { directory_->clearOverride(path); });
}

bool TestNetwork::botLoggedIn(std::size_t bot) const
{
    // Read without the queue: the flag is atomic, and bots_ changes only during start and
    // shutDown.
    return bots_.at(bot)->loggedIn();
}

int TestNetwork::botTransmissions(std::size_t bot) const
{
    return bots_.at(bot)->transmissionsCompleted();
}

void TestNetwork::botLogIn(std::size_t bot)
{
    // Looked up on the calling thread, so that a bad index throws before anything is queued.
    StationBot* target = bots_.at(bot).get();
    runOnNetworkThread([&] { target->logIn(); });
}

bool TestNetwork::botTalk(std::size_t bot, std::chrono::milliseconds duration)
{
    StationBot* target = bots_.at(bot).get();
    bool started = false;
    // True means only that the transmission began; botTransmissions goes up when it ends.
    runOnNetworkThread([&] { started = target->talk(duration); });
    return started;
}

bool TestNetwork::waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Tested before the deadline, so a zero timeout still gets one try and a change during the
        // last sleep is seen. The condition runs on the calling thread, and the wait can overrun
        // the timeout by about one 5 ms sleep.
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace quokka::testnet
