// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/LinkController.h"

#include "config/Settings.h"
#include "link/ActivityTimer.h"
#include "link/LinkSession.h"

#include <QHostInfo>
#include <QMetaObject>

namespace quokka {

// The receive thread's reports, handed to the GUI thread. Reports of a session that has since
// ended are dropped there, so a late one cannot touch the next session; only the log of what was
// heard is not.
class LinkController::SessionEvents final : public ReceiveEvents {
public:
    SessionEvents(LinkController& controller, quint64 generation) : controller_(controller), generation_(generation) {}

    void audioOutputFailed(const QString& error) override
    {
        post([error](LinkController& c) { emit c.audioOutputFailed(error); });
    }
    void newTalker(const QString& call) override
    {
        post([call](LinkController& c) {
            c.activity_.changeStatus(ActivityStatus::Receiving);
            emit c.newTalker(call);
        });
    }
    void transmissionEnded(const TransmissionEnd& end) override
    {
        // A transmission heard while the operator disconnected is reported as the session ends,
        // and still belongs in the log.
        post([end](LinkController& c) { emit c.transmissionEnded(end); }, Delivery::EvenAfterTheSession);
    }
    void linkQuality(const LinkQuality& quality) override
    {
        post([quality](LinkController& c) { emit c.linkQualityChanged(quality); });
    }
    void audioOutputLost() override
    {
        post([](LinkController& c) { emit c.audioOutputLost(); });
    }
    void audioOutputBack() override
    {
        post([](LinkController& c) { emit c.audioOutputBack(); });
    }
    void pingReceived() override
    {
        if (controller_.generation_.load() == generation_)
            controller_.keepAlive_.pongServer();
    }
    void refused(int reason) override
    {
        post([reason](LinkController& c) {
            c.keepAlive_.stopWatchdog();
            emit c.refused(reason);
        });
    }

private:
    enum class Delivery { WhileTheSessionLasts, EvenAfterTheSession };

    template <typename Action>
    void post(Action action, Delivery delivery = Delivery::WhileTheSessionLasts)
    {
        LinkController* controller = &controller_;
        const quint64 generation = generation_;
        QMetaObject::invokeMethod(
            controller,
            [controller, generation, delivery, action] {
                if (delivery == Delivery::EvenAfterTheSession || controller->generation_.load() == generation)
                    action(*controller);
            },
            Qt::QueuedConnection);
    }

    LinkController& controller_;
    const quint64 generation_;
};

namespace {

// The receive thread together with the reports it makes: the thread is joined before they go.
class ReceiveUnit final : public SessionWorker {
public:
    ReceiveUnit(std::unique_ptr<ReceiveEvents> events, LinkSession& session, ReceiveWorker::Shared shared,
                ReceiveWorker::Options options)
        : events_(std::move(events)), worker_(session, *events_, std::move(shared), std::move(options))
    {
    }
    void requestStop() override { worker_.requestStop(); }

private:
    std::unique_ptr<ReceiveEvents> events_;
    ReceiveWorker worker_;
};

} // namespace

LinkController::LinkController(ActivityTimer& activity, LevelMeter& meter, LinkTimings timings,
                               QObject* parent)
    : QObject(parent), activity_(activity), meter_(meter), timings_(timings),
      keepAlive_(timings.pingTimeout, timings.watchdogInterval)
{
    qRegisterMetaType<quokka::TransmissionEnd>();
    reconnectTimer_.setSingleShot(true);
    autoStartTimer_.setSingleShot(true);
    connect(&keepAlive_, &KeepAlive::linkLost, this, &LinkController::onLinkLost);
    // Connect again with whatever room the room box then shows.
    connect(&reconnectTimer_, &QTimer::timeout, this, [this] {
        reconnectAttempt_ = true;
        connectToMaster();
    });
    connect(&autoStartTimer_, &QTimer::timeout, this, [this] {
        if (autoStartRoom_)
            autoStartRoom_();
        connectToMaster();
    });
}

LinkController::~LinkController()
{
    reconnectTimer_.stop();
    autoStartTimer_.stop();
    endSession();
}

void LinkController::applySettings(const Settings& settings)
{
    identity_ = LinkIdentity::fromSettings(settings);
    masterHost_ = settings.master;
    receiveOptions_.deviceOut = settings.outputDeviceNumber;
    receiveOptions_.beep = settings.beep;
    levelling_->store(settings.rxLevelling);
    receiveOptions_.levelling = levelling_;
}

void LinkController::toggleConnection()
{
    reconnectTimer_.stop();
    reconnectAttempt_ = false;
    if (connected_)
        disconnectFromMaster();
    else
        connectToMaster();
}

bool LinkController::connectToMaster()
{
    if (connected_)
        return true;
    if (roomBox_)
        currentRoom_ = roomBox_();
    if (currentRoom_.trimmed().isEmpty()) {
        emit noRoomSelected();
        return false;
    }
    reconnectTimer_.stop();
    autoStartTimer_.stop();
    connected_ = true;
    ++generation_;
    activity_.state().setConnected(true);
    startMasterLink();
    activity_.changeStatus(ActivityStatus::Idle);
    emit connected();
    return true;
}

void LinkController::startMasterLink()
{
    keepAlive_.startWatchdog();
    const quint64 generation = generation_.load();
    QHostAddress literal;
    if (literal.setAddress(masterHost_)) {
        startSession({literal}, generation);
        return;
    }
    // A host name is looked up without holding the window; until it is known nothing can be sent.
    QHostInfo::lookupHost(masterHost_, this,
                          [this, generation](const QHostInfo& info) { onMasterLookedUp(info, generation); });
}

void LinkController::onMasterLookedUp(const QHostInfo& info, quint64 generation)
{
    if (!connected_ || generation != generation_.load())
        return;
    // IPv4 first: masters have always been reached that way, and the name's other addresses are
    // heard from all the same.
    QList<QHostAddress> addresses;
    for (const auto protocol : {QAbstractSocket::IPv4Protocol, QAbstractSocket::IPv6Protocol}) {
        for (const QHostAddress& address : info.addresses()) {
            if (address.protocol() == protocol && !addresses.contains(address))
                addresses << address;
        }
    }
    if (!addresses.isEmpty()) {
        startSession(addresses, generation);
        return;
    }
    // A lost link that comes back is worth waiting for; a name that does not exist is not, and a
    // connect the operator asked for is answered either way.
    if (reconnectAttempt_ && info.error() != QHostInfo::HostNotFound)
        return;
    qWarning("Cannot resolve the master %s: %s", qPrintable(info.hostName()), qPrintable(info.errorString()));
    disconnectFromMaster();
    emit masterNotFound(masterHost_);
}

void LinkController::startSession(const QList<QHostAddress>& master, quint64 generation)
{
    if (!connected_ || generation != generation_.load() || session_)
        return;
    reconnectAttempt_ = false;
    emit sessionStarting();
    auto session = std::make_shared<LinkSession>(identity_, master, currentRoom_);
    if (!session->socket().isOpen())
        qWarning("Cannot open the link socket");
    ReceiveWorker::Options options = receiveOptions_;
    options.loginDelay = timings_.loginDelay;
    options.receivePoll = timings_.receivePoll;
    session->attach(std::make_unique<ReceiveUnit>(std::make_unique<SessionEvents>(*this, generation), *session,
                                                  ReceiveWorker::Shared{activity_.state(), meter_, muted_, hooks_},
                                                  std::move(options)));
    for (const auto& factory : factories_) {
        if (auto worker = factory(*session))
            session->attach(std::move(worker));
    }
    session_ = std::move(session);
    emit sessionStarted();
}

void LinkController::endSession()
{
    if (!session_)
        return;
    // The capture side may still hold the session for a moment; its threads end here regardless.
    session_->stop();
    session_.reset();
}

void LinkController::disconnectFromMaster()
{
    reconnectAttempt_ = false;
    activity_.state().setConnected(false);
    connected_ = false;
    ++generation_;
    if (session_)
        session_->requestStop();
    emit disconnected();
    keepAlive_.stopWatchdog();
    if (session_)
        session_->logout();
    endSession();
}

void LinkController::onLinkLost()
{
    if (!connected_)
        return;
    if (session_)
        session_->requestStop();
    const quint64 generation = generation_.load();
    QTimer::singleShot(timings_.lossGrace, this, [this, generation] {
        // The operator disconnected (or connected anew) meanwhile: the decision is theirs.
        if (!connected_ || generation != generation_.load())
            return;
        disconnectFromMaster();
        emit reconnecting();
        reconnectTimer_.start(timings_.reconnectDelay);
    });
}

void LinkController::autoStart(std::function<void()> applyRoom)
{
    autoStartRoom_ = std::move(applyRoom);
    autoStartTimer_.start(timings_.autoStartDelay);
}

void LinkController::closeDown()
{
    reconnectTimer_.stop();
    autoStartTimer_.stop();
    keepAlive_.stopWatchdog();
    if (connected_ && session_) {
        session_->requestStop();
        session_->logout();
    }
    connected_ = false;
    ++generation_;
    activity_.state().setConnected(false);
    endSession();
}

void LinkController::setRoom(const QString& room)
{
    currentRoom_ = room;
    if (session_) {
        session_->setRoom(room);
        pong();
    }
}

void LinkController::pong()
{
    if (connected_ && session_)
        session_->pong();
}

} // namespace quokka
