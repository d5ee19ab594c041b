// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/AppPaths.h"
#include "base/UiQueue.h"
#include "audio/AudioSystem.h"
#include "transmit/CaptureInput.h"
#include "audio/LevelMeter.h"
#include "audio/Recorder.h"
#include "config/ConfigFile.h"
#include "config/Services.h"
#include "config/Settings.h"
#include "config/lang/Texts.h"
#include "link/ActivityState.h"
#include "rooms/DirectoryMasters.h"
#include "link/LinkTimings.h"
#include "rooms/RoomChoices.h"
#include "station/LookupQueue.h"
#include "audio/AudioDevices.h"
#include "link/SerialControlPorts.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <functional>
#include <memory>

namespace quokka {

class ActivityTimer;
class VersionCheck;
class AlarmsWiring;
class CtrlKeyPtt;
class PushToTalk;
class RecordingPresenter;
class AprsWiring;
class ClusterFeed;
class ClusterPage;
class ClusterWiring;
class LogbookWiring;
class MonitorWiring;
class OnlineWiring;
class RoomsWiring;
class StationWiring;
class Dialogs;
class LinkController;
class LinkPresenter;
class MainPage;
class RoomBoxesPresenter;
class RoomDirectory;
class MainWindow;
class StatusBar;
class StatusClockDriver;
class TransmitBar;
class SecretStore;
class SettingsPage;
class Toast;
class TransmissionLogView;

// Owns every piece of the running client for the life of the program, wires them together, starts
// them in order and shuts them down in reverse. It holds no feature of its own.
class AppContext {
public:
    AppContext(AppPaths paths, Dialogs& dialogs, std::unique_ptr<SecretStore> secrets, LinkTimings timings = {},
               SerialAccess serial = {});
    ~AppContext();
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    // Start-up up to the main loop. Returns 0, or the exit status when the client cannot run
    // (its reason already printed on standard error).
    int start();

    // closeDown: stops everything the client started, before anything it uses goes away.
    void closeDown();

    // How the program ends when it must (a refused login, a dead sound output, a configuration
    // that can no longer be read): the event loop's exit by default; tests record it instead.
    void setQuitHandler(std::function<void(int status)> quit) { quit_ = std::move(quit); }

    // onTabChanged: the web pollers of the Monitor and Corvane tabs follow the selected tab.
    void onTabChanged(int index);

    // saveSettings: the Save button of the settings pages.
    void saveSettings();

    MainWindow& window() const { return *window_; }
    SettingsPage& settingsPage() const { return *settingsPage_; }
    const Settings& settings() const { return settings_; }
    const Texts& texts() const { return texts_; }
    const QStringList& serialPortNames() const { return serialPortNames_; }
    LookupQueue& lookupQueue() { return lookupQueue_; }
    UiQueue& uiQueue() { return uiQueue_; }
    Toast& toast() const { return *toast_; }
    MainPage& mainPage() const { return *mainPage_; }
    TransmissionLogView& transmissionLog() const { return *transmissionLog_; }
    TransmitBar& transmitBar() const { return *transmitBar_; }
    StatusBar& statusBar() const { return *statusBar_; }
    StatusClockDriver& statusClock() const { return *statusClock_; }

    // toggleMute: playback (and the end beep) off or on; the meter and the recording go on.
    void toggleMute();
    bool muted() const;

    LinkController& link() const { return *link_; }
    RoomDirectory& rooms() const { return *rooms_; }
    ActivityState& activity() { return activity_; }
    ClusterFeed& clusterFeed() const;
    ClusterPage& clusterPage() const;
    MonitorWiring& monitor() const { return *monitor_; }
    OnlineWiring& online() const { return *online_; }
    AlarmsWiring& alarms() const { return *alarms_; }
    RoomsWiring& roomsWiring() const { return *roomsWiring_; }
    PushToTalk& ptt() const { return *ptt_; }
    Recorder& recorder() { return recorder_; }
    RecordingPresenter& recording() const { return *recording_; }

private:
    void buildWindow();
    void buildMainTab();
    // The time-out the settings page shows, saved or not.
    int shownTimeout() const;
    // The RX/TX control ports opened (again, when a Save names others) and the keying line with
    // its `vox_return` pause handed to the activity state.
    void applySerialControl();
    // The master list into the server chooser; false when the directory host was out of reach.
    bool showMasters(const MasterListLoad& load);
    void buildLink();
    void buildStationLookup();
    // Push-to-talk from every source, the capture loops, the time-out and the REC button.
    void buildTransmit();
    CaptureInput captureInput() const { return CaptureInput{settings_.device_in, {}}; }
    // queryVersion: a newer version is announced in an information box.
    void checkVersion();
    void buildOnline();
    void buildMonitor();
    void buildAlarms();
    void buildLogbook();
    void buildAprs();
    void buildCluster();
    void buildRooms();
    RoomBoxContext roomBoxContext() const;
    // A refused login or a sound output that cannot be opened ends the program.
    void closeProgram(int status);
    void reloadConfig();
    // A configuration that can no longer be read ends the program, as at start-up.
    void endOnConfigError(const QString& description);

    AppPaths paths_;
    SerialAccess serial_;
    Dialogs& dialogs_;
    std::unique_ptr<SecretStore> secrets_;
    ConfigFile config_;
    std::unique_ptr<AudioSystem> audio_;
    DeviceLists devices_;
    Settings settings_;
    Services services_;
    QStringList serialPortNames_;
    Texts texts_;
    SerialControlPorts serialPorts_;
    UiQueue uiQueue_;
    LookupQueue lookupQueue_;
    QNetworkAccessManager network_;
    std::unique_ptr<MainWindow> window_;
    SettingsPage* settingsPage_ = nullptr;
    MainPage* mainPage_ = nullptr;
    TransmissionLogView* transmissionLog_ = nullptr;
    TransmitBar* transmitBar_ = nullptr;
    StatusBar* statusBar_ = nullptr;
    StatusClockDriver* statusClock_ = nullptr;
    Toast* toast_ = nullptr;
    LinkTimings timings_;
    LevelMeter meter_;
    ActivityState activity_;
    std::unique_ptr<ActivityTimer> activityTimer_;
    Recorder recorder_;
    // Before the link: a session's capture worker hands the session back to it when the session ends.
    std::unique_ptr<PushToTalk> ptt_;
    std::unique_ptr<LinkController> link_;
    std::unique_ptr<RoomDirectory> rooms_;
    std::unique_ptr<StationWiring> stations_;
    std::unique_ptr<VersionCheck> versionCheck_;
    std::unique_ptr<OnlineWiring> online_;
    std::unique_ptr<MonitorWiring> monitor_;
    std::unique_ptr<AlarmsWiring> alarms_;
    std::unique_ptr<LogbookWiring> logbook_;
    std::unique_ptr<AprsWiring> aprs_;
    std::unique_ptr<ClusterWiring> cluster_;
    std::unique_ptr<RoomsWiring> roomsWiring_;
    LinkPresenter* linkPresenter_ = nullptr;
    RoomBoxesPresenter* roomBoxes_ = nullptr;
    RecordingPresenter* recording_ = nullptr;
    CtrlKeyPtt* ctrlKey_ = nullptr;
    bool closed_ = false;
    std::function<void(int)> quit_ = [](int status) { QCoreApplication::exit(status); };
};

} // namespace quokka
