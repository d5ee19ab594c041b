// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/AppContext.h"

#include "app/VersionCheck.h"
#include "app/ui/AboutPage.h"
#include "app/ui/AlarmsWiring.h"
#include "app/ui/AprsWiring.h"
#include "app/ui/ClusterWiring.h"
#include "app/ui/LogbookWiring.h"
#include "app/ui/MonitorWiring.h"
#include "app/ui/OnlineWiring.h"
#include "app/ui/RoomsWiring.h"
#include "app/ui/StationWiring.h"
#include "monitor/OnlineStations.h"
#include "station/StationLookup.h"
#include "shell/Dialogs.h"
#include "shell/MainPage.h"
#include "shell/MainWindow.h"
#include "shell/StatusBar.h"
#include "app/ui/StatusClockDriver.h"
#include "shell/TransmitBar.h"
#include "shell/Toast.h"
#include "transmit/CaptureWorker.h"
#include "transmit/PushToTalk.h"
#include "transmit/SessionCaptureWorker.h"
#include "transmit/ui/CtrlKeyPtt.h"
#include "audio/ui/RecordingPresenter.h"
#include "config/ConfigError.h"
#include "config/SecretStore.h"
#include "config/SettingsReader.h"
#include "config/SettingsWriter.h"
#include "settings/ui/GeneralPage.h"
#include "settings/ui/SettingsPage.h"
#include "settings/ui/TxControlPage.h"
#include "settings/ui/AutoStartPage.h"
#include "link/ActivityTimer.h"
#include "monitor/ui/TransmissionLogView.h"
#include "rooms/DirectoryMasters.h"
#include "link/LinkController.h"
#include "rooms/RoomChange.h"
#include "rooms/RoomDirectory.h"
#include "app/ui/LinkPresenter.h"
#include "app/ui/RoomBoxesPresenter.h"
#include "rooms/RoomScanner.h"
#include "base/PollerStep.h"
#include "base/SerialPorts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtConcurrent/QtConcurrentRun>
#include <QCoreApplication>
#include <QDateTime>
#include <QIcon>
#include <cstdio>

namespace quokka {
namespace {

void printError(const QString& text)
{
    std::fputs(qPrintable(text + QLatin1Char('\n')), stderr);
    std::fflush(stderr);
}

} // namespace

AppContext::AppContext(AppPaths paths, Dialogs& dialogs, std::unique_ptr<SecretStore> secrets, LinkTimings timings,
                       SerialAccess serial)
    : paths_(std::move(paths))
    , serial_(std::move(serial))
    , dialogs_(dialogs)
    , secrets_(std::move(secrets))
    , config_(paths_.configFile())
    , serialPorts_(serial_.open)
    , timings_(timings)
{
}

AppContext::~AppContext()
{
    closeDown();
    // Pages hold references to the pieces below them; they go first.
    window_.reset();
}

int AppContext::start()
{
    try {
        paths_.ensureHome();
        config_.ensureExists();
        config_.read();
    } catch (const ConfigError& error) {
        printError(config_.invalidFileMessage(error.description()));
        return 1;
    }
    services_ = Services::fromDocument(config_.document(), paths_.home());
    if (services_.caFileError())
        printError(*services_.caFileError());
    // Reading the system's CA roots (with a ca_file beside them) and PortAudio's device probing are
    // both slow; they overlap. Nothing else touches the services until the join below.
    QFuture<void> tlsReady = QtConcurrent::run([this] { services_.sslConfiguration(); });

    // PortAudio comes up before the settings are taken: the device defaults need its lists.
    audio_ = std::make_unique<AudioSystem>();
    if (!audio_->ok())
        printError(QStringLiteral("Audio system: ") + audio_->error());
    devices_ = discoverDevices();

    tlsReady.waitForFinished();
    // The master list travels while the window is built; the window waits for it.
    PendingMasterList masters(network_, services_);

    try {
        const SettingsReader::ReadResult read = SettingsReader::apply(config_.document(), settings_, devices_, *secrets_);
        if (read.secretStoreError)
            printError(QStringLiteral("Credential store: ") + *read.secretStoreError);
    } catch (const ConfigError& error) {
        printError(config_.invalidFileMessage(error.description()));
        return 1;
    }
    serialPortNames_ = startupSerialPorts(settings_.wine_seteo, serial_.discover);

    texts_ = Texts(Texts::languageFor(settings_.lang_seteo));
    buildWindow();
    if (!showMasters(masters.wait()))
        return 1;
    window_->show();

    applySerialControl();

    uiQueue_.start();
    activityTimer_->start();
    lookupQueue_.push({settings_.callsign, QString()});

    monitor_->start();
    logbook_->startUp();
    stations_->start();
    checkVersion();
    rooms_->loadRooms(settings_.ip_address, true);
    if (settings_.chkbox_auto_seteo == 1)
        link_->autoStart([] {});
    aprs_->start();
    return 0;
}

void AppContext::buildStationLookup()
{
    stations_ = std::make_unique<StationWiring>(StationWiring::Context{
        paths_, services_, texts_, lookupQueue_, uiQueue_, *window_, *mainPage_, *settingsPage_->general(), *toast_,
        dialogs_, *ptt_, *link_});
}

void AppContext::buildLogbook()
{
    logbook_ = std::make_unique<LogbookWiring>(LogbookWiring::Context{
        texts_, dialogs_, *toast_, *window_, *mainPage_, *transmissionLog_, *settingsPage_->platforms(), settings_, network_, services_,
        paths_.databaseDir(), [this](const QString& call) { return stations_->knownFirstName(call); }});
}

void AppContext::buildAprs()
{
    aprs_ = std::make_unique<AprsWiring>(AprsWiring::Context{texts_, *toast_, *window_, *settingsPage_->aprs(),
                                                             *statusClock_, settings_.my_call, services_.qrz()});
}

void AppContext::buildCluster()
{
    cluster_ = std::make_unique<ClusterWiring>(ClusterWiring::Context{
        texts_, dialogs_, *window_, network_, services_, paths_, [this] { return link_->isLinkConnected(); },
        [this] { return settings_.callsign; }});
    QObject::connect(window_.get(), &MainWindow::tabChanged, window_.get(), [this](int index) { onTabChanged(index); });
}

void AppContext::buildRooms()
{
    roomsWiring_ = std::make_unique<RoomsWiring>(
        RoomsWiring::Context{texts_, dialogs_, *window_, *mainPage_, config_, paths_, *link_, *rooms_, *roomBoxes_,
                             [this] { return settings_.ip_address; },
                             [this](const QStringList& rooms) { settings_.scanneo_room_list = rooms; }},
        settings_.scanneo_room_list);
}

ClusterFeed& AppContext::clusterFeed() const
{
    return cluster_->feed();
}

ClusterPage& AppContext::clusterPage() const
{
    return cluster_->page();
}

void AppContext::checkVersion()
{
    versionCheck_ = std::make_unique<VersionCheck>(network_, services_, QStringLiteral(QUOKKA_VERSION));
    QObject::connect(versionCheck_.get(), &VersionCheck::newerVersion, window_.get(), [this](const QString& version) {
        dialogs_.showInfo(window_.get(), QStringLiteral("Info"), texts_.format("VERSION_NEW", version));
    });
    versionCheck_->queryVersion();
}

void AppContext::buildOnline()
{
    online_ = std::make_unique<OnlineWiring>(
        OnlineWiring::Context{network_, services_, *mainPage_, *link_, [this] { return settings_.ip_address; },
                              timings_.onlinePoll});
}

void AppContext::buildAlarms()
{
    alarms_ = std::make_unique<AlarmsWiring>(
        AlarmsWiring::Context{texts_, dialogs_, *window_, *mainPage_, config_, paths_}, settings_);
    // Every poll of the online list is compared with the watched callsigns.
    QObject::connect(&online_->stations(), &OnlineStations::polled, window_.get(),
                     [this](const OnlineMap& online) { alarms_->evaluate(online); });
}

void AppContext::buildMonitor()
{
    monitor_ = std::make_unique<MonitorWiring>(MonitorWiring::Context{
        texts_, *window_, network_, services_, *rooms_, *roomBoxes_, [this] { return settings_.ip_address; },
        [this] { return link_->isLinkConnected(); }});
}

void AppContext::onTabChanged(int index)
{
    monitor_->follow(index);
    cluster_->follow(index);
}

bool AppContext::showMasters(const MasterListLoad& load)
{
    if (!load.reached)
        return false;
    if (load.masters)
        settingsPage_->general()->setMasters(visibleMasters(*load.masters, settings_.callsign, roomBoxContext().privileges),
                                             settings_.ip_address);
    return true;
}

RoomBoxContext AppContext::roomBoxContext() const
{
    RoomBoxContext context;
    context.favouritesEntry = texts_("COMBO_FAV");
    context.room_auto_seteo = settings_.room_auto_seteo;
    context.callsign = settings_.callsign;
    context.privileges.dev_callsigns = settings_.dev_callsigns.split(QLatin1Char(','), Qt::SkipEmptyParts);
    context.privileges.hidden_master = settings_.hidden_master;
    context.privileges.devtest_callsign = settings_.devtest_callsign;
    if (roomsWiring_)
        context.favourites = roomsWiring_->favouriteRooms();
    return context;
}

void AppContext::buildLink()
{
    activityTimer_ = std::make_unique<ActivityTimer>(activity_, meter_);
    link_ = std::make_unique<LinkController>(*activityTimer_, meter_, timings_);
    link_->applySettings(settings_);
    link_->setRoomBox([this] { return mainPage_->roomChooser()->currentText(); });
    rooms_ = std::make_unique<RoomDirectory>(network_, services_);

    RoomChanger changer({[this](const QString& room) { link_->setRoom(room); },
                         [this] { return link_->isLinkConnected(); }, {}, [this] { online_->refresh(); }});
    roomBoxes_ = new RoomBoxesPresenter(*rooms_, *mainPage_->countryChooser(), *mainPage_->roomChooser(),
                                        *settingsPage_->autoStart(), [this] { return roomBoxContext(); },
                                        std::move(changer), window_.get());
    linkPresenter_ = new LinkPresenter({*link_, *activityTimer_, meter_, *window_, *mainPage_, *transmissionLog_, *transmitBar_, dialogs_,
                                        texts_, [this] { return settings_.callsign; },
                                        [this](const QString& call) { return stations_->lookup().firstNameOf(call); },
                                        [this](int status) { closeProgram(status); }},
                                       window_.get());
}

void AppContext::closeProgram(int status)
{
    closeDown();
    quit_(status);
}

void AppContext::buildWindow()
{
    window_ = std::make_unique<MainWindow>(texts_);
    window_->setWindowIcon(QIcon(paths_.resourcePath(QStringLiteral("DATA/icon.ico"))));
    toast_ = new Toast(window_.get());

    settingsPage_ = new SettingsPage(texts_, devices_, serialPortNames_);
    window_->setPage(MainWindow::TabSettings, settingsPage_);
    settingsPage_->load(settings_);
    QObject::connect(settingsPage_, &SettingsPage::saveRequested, window_.get(), [this] { saveSettings(); });
    buildMainTab();
    buildStationLookup();
    buildMonitor();
    buildAlarms();
    buildLogbook();
    buildAprs();
    buildCluster();
    buildRooms();
    window_->setPage(MainWindow::TabAbout, new AboutPage(texts_));

    window_->setAlwaysOnTop(settings_.alway_on_top == 1);
    window_->setCloseHandler([this] { closeDown(); });
    window_->fixSize();
}

void AppContext::buildMainTab()
{
    mainPage_ = new MainPage(texts_, paths_);
    window_->setPage(MainWindow::TabMain, mainPage_);
    transmissionLog_ = new TransmissionLogView(texts_);
    mainPage_->setTransmissionLog(transmissionLog_);
    transmitBar_ = new TransmitBar(paths_, settings_.callsign);
    window_->setTransmitBar(transmitBar_);
    statusBar_ = new StatusBar;
    window_->setStatusBar(statusBar_);
    QObject::connect(transmitBar_, &TransmitBar::muteClicked, window_.get(), [this] { toggleMute(); });
    buildLink();
    buildOnline();

    statusClock_ = new StatusClockDriver(*statusBar_, *transmitBar_,
                                         {[this] { return activity_.appliedStatus(); }, [this] { return shownTimeout(); },
                                          [this] { return settings_.loc_seteo; }},
                                         window_.get());
    statusClock_->updateClock();
    statusClock_->start();
    buildTransmit();
}

void AppContext::buildTransmit()
{
    ptt_ = std::make_unique<PushToTalk>(*activityTimer_, [this] { return link_->currentRoom(); });
    ptt_->applySettings(settings_);
    ptt_->setManualCaptureFactory([this](LinkSession& session) {
        return std::make_unique<CaptureWorker>(session, CaptureWorker::Shared{*ptt_, meter_, recorder_}, captureInput());
    });
    // Every session: VOX or serial push-to-talk by its settings, and the session handed to push-to-talk.
    link_->addSessionWorkerFactory([this](LinkSession& session) -> std::unique_ptr<SessionWorker> {
        SessionCaptureWorker::Options options;
        options.trigger = SessionCaptureWorker::triggerFor(settings_.rxctrl_seteo);
        options.voxThreshold = settings_.threshold_seteo;
        options.voxDelay = settings_.delay_seteo;
        options.input = captureInput();
        return std::make_unique<SessionCaptureWorker>(
            session, SessionCaptureWorker::Shared{*ptt_, activity_, meter_, recorder_, serialPorts_.rx()}, std::move(options));
    });

    ReceiveHooks hooks;
    hooks.transmitting = [ptt = ptt_.get()] { return ptt->isTransmitting(); };
    // The scanner is built after the link; the hook looks it up when voice arrives.
    hooks.voicePayload = [this] {
        if (roomsWiring_)
            roomsWiring_->scanner().pauseScan();
    };
    hooks.record = [this](std::span<const char> payload) { recorder_.appendBytes(payload); };
    link_->setReceiveHooks(std::move(hooks));

    QObject::connect(transmitBar_, &TransmitBar::transmitClicked, ptt_.get(), [this] { ptt_->toggleTransmission(); });
    QObject::connect(statusClock_, &StatusClockDriver::timeUp, ptt_.get(), [this] { ptt_->release(); });
    // A transmission never outlives its link: the end frame goes out before the LOGOUT.
    QObject::connect(link_.get(), &LinkController::disconnected, ptt_.get(), [this] { ptt_->release(); });
    QObject::connect(ptt_.get(), &PushToTalk::transmissionEnded, linkPresenter_,
                     [this](const QString& call, const QString&, double start) {
                         linkPresenter_->logTransmission(call, start);
                     });
    QObject::connect(ptt_.get(), &PushToTalk::audioInputFailed, window_.get(), [this](const QString& error) {
        dialogs_.showError(window_.get(), QStringLiteral("Error configurando audio"), error);
        closeProgram(1);
    });
    recording_ = new RecordingPresenter(recorder_, *mainPage_->recButton(), dialogs_, window_.get(), window_.get());
    ctrlKey_ = new CtrlKeyPtt(*window_, *ptt_, window_.get());
}

int AppContext::shownTimeout() const
{
    bool ok = false;
    const int seconds = settingsPage_->txControl()->timeoutChooser()->currentText().toInt(&ok);
    return ok ? seconds : 180;
}

void AppContext::toggleMute()
{
    const bool muted = !link_->muted();
    link_->setMuted(muted);
    transmitBar_->setMuted(muted);
}

bool AppContext::muted() const
{
    return link_->muted();
}

void AppContext::applySerialControl()
{
    // The keying line lets go of its port first, so that the port can be opened again.
    activity_.setTxControl({}, 0);
    for (const QString& error : serialPorts_.apply(settings_, serialPortNames_, texts_))
        dialogs_.showError(window_.get(), QStringLiteral("Error"), error);
    activity_.setTxControl(TxControlLine(serialPorts_.tx(), settings_.txctrl_seteo), settings_.return_seteo);
}

void AppContext::saveSettings()
{
    if (!settingsPage_->validate(dialogs_))
        return;

    const Settings values = settingsPage_->valuesToStore(settings_);
    SettingsWriter::SaveResult saved;
    try {
        saved = SettingsWriter::save(config_, values, *secrets_);
    } catch (const ConfigError& error) {
        // Nothing was replaced: the file on disk is still the old one, and so are the settings.
        dialogs_.showError(window_.get(), QStringLiteral("Error"), error.description());
        return;
    }
    if (!saved.secretsStored())
        dialogs_.showError(window_.get(), QStringLiteral("Error"),
                           texts_("SECRETS_NOT_STORED") + QStringLiteral("\n\n") + *saved.secretStoreError);

    if (SettingsWriter::restartNeeded(settings_, values))
        toast_->showToast(texts_("POPUP_SETTING_RESET"), Qt::red, 170);

    // The saved values carry the credentials on when the store could not take them.
    settings_ = values;
    reloadConfig();
    if (closed_)
        return;
    window_->selectTab(MainWindow::TabMain);
}

void AppContext::reloadConfig()
{
    try {
        SettingsReader::readSettings(config_, settings_, devices_, *secrets_);
    } catch (const ConfigError& error) {
        endOnConfigError(error.description());
        return;
    }
    settingsPage_->applyReloaded(settings_);
    alarms_->reload(settings_);
    roomsWiring_->reload(settings_.scanneo_room_list);
    settingsPage_->general()->showMaster(settings_.ip_address);
    link_->applySettings(settings_);
    ptt_->applySettings(settings_);
    applySerialControl();
    lookupQueue_.push({settings_.callsign, QString()});
    rooms_->loadRooms(settings_.ip_address, true);
    if (settings_.chkbox_auto_seteo == 1)
        link_->autoStart([] {});
    window_->setAlwaysOnTop(settings_.alway_on_top == 1);
}

void AppContext::endOnConfigError(const QString& description)
{
    printError(config_.invalidFileMessage(description));
    closeDown();
    quit_(1);
}

void AppContext::closeDown()
{
    if (closed_)
        return;
    closed_ = true;
    // The own transmission ends on the air (end frame, capture joined) before the LOGOUT.
    if (ptt_)
        ptt_->shutdown();
    if (link_)
        link_->closeDown();
    if (aprs_)
        aprs_->stop();
    if (stations_)
        stations_->stop();
    if (versionCheck_)
        versionCheck_->stop();
    if (online_)
        online_->stop();
    if (alarms_)
        alarms_->stop();
    if (monitor_)
        monitor_->stop();
    if (cluster_)
        cluster_->stop();
    if (roomsWiring_)
        roomsWiring_->stop();
    if (activityTimer_)
        activityTimer_->stop();
    uiQueue_.stop();
    if (statusClock_)
        statusClock_->stop();
    if (window_)
        window_->hide();
}

} // namespace quokka
