// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/AppContext.h"

#include "alarms/ui/AlarmsFeature.h"
#include "app/ui/AboutFeature.h"
#include "app/ui/DesktopFeature.h"
#include "app/ui/StationFileControls.h"
#include "app/ui/StatusClockDriver.h"
#include "aprs/AprsClient.h"
#include "aprs/ui/AprsFeature.h"
#include "audio/AudioDevices.h"
#include "audio/ui/RecordingPresenter.h"
#include "cluster/ui/ClusterFeature.h"
#include "config/ConfigError.h"
#include "config/SecretStore.h"
#include "link/ActivityTimer.h"
#include "link/LinkController.h"
#include "link/ui/LinkFeature.h"
#include "logbook/LogbookDb.h"
#include "logbook/ui/LogbookFeature.h"
#include "monitor/OnlineStations.h"
#include "monitor/ui/CallsignMenu.h"
#include "monitor/ui/MonitorFeature.h"
#include "monitor/ui/OnlineFeature.h"
#include "monitor/ui/TransmissionLogFeature.h"
#include "rooms/DirectoryMasters.h"
#include "rooms/DirectoryPrivileges.h"
#include "rooms/MasterList.h"
#include "rooms/RoomScanner.h"
#include "rooms/ui/RoomsFeature.h"
#include "settings/ui/AutoStartPage.h"
#include "settings/ui/SettingsFeature.h"
#include "settings/ui/PttKeySettings.h"
#include "settings/ui/SettingsPage.h"
#include "settings/ui/TxControlPage.h"
#include "shell/Dialogs.h"
#include "shell/MainPage.h"
#include "shell/MainWindow.h"
#include "shell/StatusBar.h"
#include "shell/Toast.h"
#include "shell/TransmitBar.h"
#include "station/StationLookup.h"
#include "station/ui/StationFeature.h"
#include "transmit/PushToTalk.h"
#include "transmit/ui/TransmitFeature.h"

#include <QDesktopServices>
#include <QIcon>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cstdio>

namespace quokka {
namespace {

// Builds the client out of shared pieces and features, brings it up and shuts it down. The start
// runs from the configuration file through services, sound, settings and credentials to the
// window, and starts the queue, the timer and the features last. Features never look for each
// other: what one needs of another reaches it through functions and signal connections made while
// they are built. Every way of ending passes through one shutdown that does its work once, and
// destruction repeats that call for a client that was never ended.
void printError(const QString& text)
{
    // The text is written as it stands, so a percent sign in a path is not taken for a format
    // directive. The converted buffer lives until the end of this statement.
    std::fputs(qPrintable(text + QLatin1Char('\n')), stderr);
    std::fflush(stderr);
}

} // namespace

// Members are initialized in the order the header declares them, not the order written here: the
// paths and the secret store must be declared before the settings store, which uses both, and the
// serial access before the ports that take its open function. The initializers read the members
// because the parameters have been moved from.
AppContext::AppContext(AppPaths paths, Dialogs& dialogs, std::unique_ptr<SecretStore> secrets, LinkTimings timings,
                       SerialAccess serial)
    : paths_(std::move(paths))
    , serial_(std::move(serial))
    , dialogs_(dialogs)
    , secrets_(std::move(secrets))
    , settings_(paths_.configFile(), *secrets_)
    , serialPorts_(serial_.open)
    , timings_(timings)
{
}

// After a normal end the shutdown call returns at once; when start() gave up early it finds some
// of the pieces still null.
AppContext::~AppContext()
{
    closeDown();
    // Pages hold references to the pieces below them; they go first, then the features in reverse.
    window_.reset();
    // Popping from the back fixes the order; a vector's own destruction does not promise one.
    while (!features_.empty())
        features_.pop_back();
}

int AppContext::start()
{
    // The home folder and the file are made first, so that a first run has something to read. This
    // step only reads the document; its values are taken further down, once the sound devices are
    // known.
    try {
        paths_.ensureHome();
        settings_.createFileIfMissing();
        settings_.readFile();
    } catch (const ConfigError& error) {
        printError(settings_.invalidFileMessage(error.description()));
        return 1;
    }
    // Must be complete before the background task below starts, because that task works on this
    // same object.
    services_ = Services::fromDocument(settings_.document(), paths_.home());
    if (services_.caFileError())
        printError(*services_.caFileError());
    // Reading the system's CA roots (with a ca_file beside them) and PortAudio's device probing are
    // both slow; they overlap. Nothing else touches the services until the join below.
    QFuture<void> tlsReady = QtConcurrent::run([this] { services_.sslConfiguration(); });

    // PortAudio comes up before the settings are taken: the device defaults need its lists.
    audio_ = std::make_unique<AudioSystem>();
    // A sound system that fails to come up is reported, but does not stop the start here.
    if (!audio_->ok())
        printError(QStringLiteral("Audio system: ") + audio_->error());
    const DeviceLists devices = discoverDevices();
    // The join stands before every later return: the task captures `this`, and a QFuture going out
    // of scope does not wait for its task.
    tlsReady.waitForFinished();

    // A value that cannot be read ends the program before any server is asked anything.
    try {
        settings_.loadValues(devices);
    } catch (const ConfigError& error) {
        printError(settings_.invalidFileMessage(error.description()));
        return 1;
    }
    // The master list travels while the store is asked and the window is built; the window waits
    // for it.
    PendingMasterList masters(network_, services_);

    // A store error is kept rather than ending the start: it is printed now and shown again in the
    // window once there is one.
    const std::optional<QString> storeError = settings_.loadSecrets();
    if (storeError)
        printError(QStringLiteral("Credential store: ") + *storeError);
    serialPortNames_ = startupSerialPorts(settings().noSerialDiscovery, serial_.discover);

    // The language comes from the settings, and the widgets built next take these texts, so
    // neither line can move up.
    texts_ = Texts(Texts::languageFor(settings().language));
    buildWindow();
    // When the directory host was not reached, the start ends with the window built but never
    // shown. The status is returned instead of going through the quit handler, since the event
    // loop is not running yet.
    if (!showMasters(masters.wait()))
        return 1;
    window_->show();
    // Without the store the login may use an old code or none: the operator must know why.
    if (storeError)
        toast_->showToast(texts_.get("SECRETS_NOT_READ") + QStringLiteral("\n") + *storeError, Qt::red, 170);

    // After the window shows, so that the serial ports' error boxes have a window behind them.
    applySettings(settings());
    // Connected after the first explicit pass, so later changes take the same path. With the
    // window as context, the connection ends when the window is destroyed.
    QObject::connect(&settings_, &SettingsStore::changed, window_.get(),
                     [this](const Settings& settings) { applySettings(settings); });

    // Features are started only after they have been given their settings, in the order they were
    // added.
    uiQueue_.start();
    activityTimer_->start();
    for (const std::unique_ptr<Feature>& feature : features_)
        feature->start();
    return 0;
}

// Makes the window and its bars, then the link and push-to-talk, then the features, which take
// references to all of these. The settings and texts must be loaded before.
void AppContext::buildWindow()
{
    window_ = std::make_unique<MainWindow>(texts_);
    window_->setWindowIcon(QIcon(paths_.resourcePath(QStringLiteral("DATA/icon.ico"))));
    toast_ = new Toast(window_.get());
    mainPage_ = new MainPage(texts_, paths_);
    window_->setPage(MainWindow::TabMain, mainPage_);
    transmitBar_ = new TransmitBar(paths_, settings().callsign);
    window_->setTransmitBar(transmitBar_);
    statusBar_ = new StatusBar;
    window_->setStatusBar(statusBar_);

    activityTimer_ = std::make_unique<ActivityTimer>(activity_, meter_);
    // The function reads link_ when it is called, not now: the link is created on the next line,
    // so push-to-talk must not ask for the room while being constructed.
    ptt_ = std::make_unique<PushToTalk>(*activityTimer_, [this] { return link_->currentRoom(); });
    link_ = std::make_unique<LinkController>(*activityTimer_, meter_, timings_);
    recording_ = new RecordingPresenter(recorder_, [page = mainPage_](bool on) { page->showRecording(on); }, dialogs_,
                                        texts_, window_.get(), window_.get());
    QObject::connect(mainPage_, &MainPage::recClicked, recording_, &RecordingPresenter::toggleRecording);

    buildFeatures();

    window_->setAlwaysOnTop(settings().alwaysOnTop);
    // Closing the window ends the program, whatever Qt's own count of open windows says: once
    // a client was seen idling on with nothing shown after its window closed.
    window_->setCloseHandler([this] {
        // During a shutdown already under way the window must not end the program again, or status
        // 0 would follow the real exit status.
        if (!closed_)
            closeProgram(0);
    });
    // Connected after the features exist, so tab changes while pages are being inserted are not
    // passed on.
    QObject::connect(window_.get(), &MainWindow::tabChanged, window_.get(), [this](int tab) {
        for (const std::unique_ptr<Feature>& feature : features_)
            feature->tabShown(tab);
    });
    window_->fixSize();
}

// The order of the add() calls is the start order and, reversed, the stop order. The references
// add() returns stay good while the vector grows, because it holds pointers to the features; the
// functions below capture them for that reason.
void AppContext::buildFeatures()
{
    const Shell shell{texts_, dialogs_, *window_, *mainPage_, *transmitBar_, *toast_};
    auto& settingsPages = add<SettingsFeature>({shell, settings_, serialPortNames_,
                                                [this](const QString& message) { endOnUnreadableFile(message); }});
    // Callsign and similar values are handed over as functions, so a feature asks for the settings
    // in force at that moment and sees a later Save.
    add<LinkFeature>({shell, *link_, *activityTimer_, activity_, meter_, serialPorts_, serialPortNames_,
                      [this] { return settings().callsign; }, [this](int status) { closeProgram(status); }});
    auto& transmit = add<TransmitFeature>({shell, *ptt_, *link_, activity_, meter_, recorder_, serialPorts_,
                                           [this](int status) { closeProgram(status); }, {},
                                           [&settingsPages] { return settingsPages.draft(); }});
    settingsPages.page().txControl()->addSection(transmit.microphoneCheck());
    auto& station = add<StationFeature>({shell, paths_, services_, lookupQueue_, uiQueue_});
    auto& log = add<TransmissionLogFeature>(
        {shell, *link_, [&station](const QString& call) { return station.lookup().firstNameOf(call); }});
    // The rooms feature is added after this one, so it is looked up by type at call time. The
    // lookup throws until then: the chosen room must not be asked for during this construction.
    auto& online = add<OnlineFeature>({shell, network_, services_, *link_,
                                       [this] { return settings().master; },
                                       [this] { return feature<RoomsFeature>().chosenRoom(); }, timings_.onlinePoll});
    // The other half of the pair: rooms can refer to the online feature directly, since that one
    // exists already.
    auto& rooms = add<RoomsFeature>(
        {shell, settings_, paths_, LogbookDb::fileIn(paths_.databaseDir()), *link_,
         network_, services_,
         [&settingsPages](const QStringList& rooms, const QString& selected) {
             settingsPages.page().autoStart()->setRooms(rooms, selected);
         },
         [&online] { online.refresh(); }});

    statusClock_ = new StatusClockDriver(*statusBar_, *transmitBar_, texts_,
                                         {[this] { return activity_.appliedStatus(); },
                                          [&settingsPages] { return settingsPages.draft().transmitTimeoutSeconds; },
                                          [this] { return settings().location; }},
                                         window_.get());
    // Fills in the clock before the timer is started.
    statusClock_->updateClock();
    statusClock_->start();

    // Takes the directory and boxes of the rooms feature, so it has to come after it.
    add<MonitorFeature>({shell, settings_, network_, services_, rooms.directory(), rooms.boxes(),
                         [this] { return settings().master; }, [this] { return link_->isLinkConnected(); }});
    auto& alarms = add<AlarmsFeature>({shell, settings_, paths_});
    auto& logbook = add<LogbookFeature>({shell, settings_,
                                         [&settingsPages] { return settingsPages.draft(); }, network_, services_,
                                         paths_.databaseDir(),
                                         [&station](const QString& call) { return station.knownName(call); }});
    auto& aprs = add<AprsFeature>({shell,
                                   [&settingsPages] { return aprsFieldsOf(settingsPages.draft()); },
                                   settings().callsign, services_.qrz()});
    auto& desktop = add<DesktopFeature>({shell, *ptt_, [&settingsPages](const QString& note) {
                                             settingsPages.page().txControl()->pttKeys()->showGlobalKeyNote(note);
                                         }});
    add<ClusterFeature>({shell, network_, services_, paths_,
                         [this] { return link_->isLinkConnected(); }, [this] { return settings().callsign; }});
    add<AboutFeature>({shell, network_, services_});

    // What one feature tells another.
    // The received link's quality in the status bar, while connected.
    QObject::connect(link_.get(), &LinkController::linkQualityChanged, statusBar_, [this](const LinkQuality& q) {
        // Indexed by the number of the quality level: the levels must keep the order good to bad
        // and stay at three, or the index leaves the array.
        const QColor colours[] = {Qt::darkGreen, QColor(0xd0, 0x90, 0x00), Qt::red};
        statusBar_->setLinkQuality(colours[int(levelOf(q))], linkQualityText(texts_, q));
    });
    // Otherwise the last session's quality would stay in the bar with no link behind it.
    QObject::connect(link_.get(), &LinkController::disconnected, statusBar_, [this] { statusBar_->clearLinkQuality(); });
    QObject::connect(link_.get(), &LinkController::newTalker, window_.get(),
                     [&station](const QString& call) { station.lookUp(call); });
    // Own transmissions pause the lookups and show the own station at once.
    StationLookup* lookup = &station.lookup();
    ptt_->setLookupHooks({[lookup] { lookup->pause(); },
                          [lookup](const QString& call) { lookup->pauseForOwnTransmission(call); },
                          [lookup] { lookup->resume(); }});
    new StationFileControls(*lookup, *settingsPages.page().general(), *toast_, *statusBar_, dialogs_, texts_,
                            window_.get(), window_.get());
    new CallsignMenu(log.view(), texts_, services_,
                     {[](const QUrl& address) { QDesktopServices::openUrl(address); },
                      [&logbook](const QString& call) { logbook.quickAdd(call); }});
    QObject::connect(statusClock_, &StatusClockDriver::secondPassed, window_.get(), [&aprs] { aprs.tick(); });
    QObject::connect(&online.stations(), &OnlineStations::polled, window_.get(),
                     [&alarms, &desktop](const OnlineMap& map) {
                         // The size before the evaluation separates old entries from new ones.
                         // With 5 entries before and 7 after, the first 5 are erased and 2 are
                         // passed on. If the log shrank from 5 to 3, the minimum keeps the erase
                         // within range and nothing is passed on.
                         const std::size_t logged = alarms.book().log().size();
                         alarms.evaluate(map);
                         std::vector<AlarmLogEntry> log = alarms.book().log();
                         log.erase(log.begin(), log.begin() + std::ptrdiff_t(std::min(logged, log.size())));
                         desktop.alarmsLogged(log);
                     });
    QObject::connect(&aprs.client(), &AprsClient::messageReceived, window_.get(),
                     [&desktop](const QString& from, const QString& addressee, const QString& text) {
                         desktop.aprsMessage(from, addressee, text);
                     });
    QObject::connect(ptt_.get(), &PushToTalk::transmissionEnded, window_.get(),
                     [&log](const QString& call, const QString&, double start) { log.logTransmission(call, start); });
    // Running out of transmit time acts like letting go of the key.
    QObject::connect(statusClock_, &StatusClockDriver::timeUp, ptt_.get(), [this] { ptt_->release(); });
    ReceiveHooks hooks;
    hooks.transmitting = [ptt = ptt_.get()] { return ptt->isTransmitting(); };
    // Incoming voice pauses the room scan. The scanner belongs to a feature destroyed before the
    // link, so these hooks rely on the link having been closed down by then.
    hooks.voicePayload = [scanner = &rooms.scanner()] { scanner->pauseScan(); };
    hooks.record = [this](std::span<const char> payload) { recorder_.appendBytes(payload); };
    link_->setReceiveHooks(std::move(hooks));
}

// Only an unreachable host counts as failure. A host that was reached but gave no list returns
// true and leaves the chooser without an offer.
bool AppContext::showMasters(const MasterListLoad& load)
{
    if (!load.reached)
        return false;
    if (load.masters) {
        feature<SettingsFeature>().offerMasters(
            visibleMasters(*load.masters, settings().callsign, DirectoryPrivileges::of(settings())));
    }
    return true;
}

// Goes through the features in start order. The window itself is changed last, and not at all when
// a feature has ended the program.
void AppContext::applySettings(const Settings& settings)
{
    for (const std::unique_ptr<Feature>& feature : features_) {
        feature->apply(settings);
        // A feature may end the program (a configuration that can no longer be read).
        if (closed_)
            return;
    }
    window_->setAlwaysOnTop(settings.alwaysOnTop);
}

// Throws like any lookup by type if called before the features are built.
TransmissionLogView& AppContext::transmissionLog() const
{
    return feature<TransmissionLogFeature>().view();
}

// Shuts down first and then asks for the exit, so the link and the features are stopped while
// their objects still exist.
void AppContext::closeProgram(int status)
{
    closeDown();
    quit_(status);
}

void AppContext::endOnUnreadableFile(const QString& message)
{
    printError(message);
    closeDown();
    quit_(1);
}

// Also runs after a start that failed half way, hence the null checks on whatever is built late.
void AppContext::closeDown()
{
    if (closed_)
        return;
    // Set before the work, so a call that comes back in while something is stopping returns at
    // once.
    closed_ = true;
    // The own transmission ends on the air (end frame, capture joined) before the LOGOUT.
    if (ptt_)
        ptt_->finishTransmission();
    if (link_)
        link_->closeDown();
    // In reverse, so a feature stops before the ones it was built upon.
    for (auto feature = features_.rbegin(); feature != features_.rend(); ++feature)
        (*feature)->stop();
    if (activityTimer_)
        activityTimer_->stop();
    uiQueue_.stop();
    if (statusClock_)
        statusClock_->stop();
    // Hidden, not destroyed: features and connections still refer to the window until the
    // destructor runs.
    if (window_)
        window_->hide();
}

} // namespace quokka
