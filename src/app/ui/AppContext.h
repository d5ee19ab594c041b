// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/AudioSystem.h"
#include "audio/LevelMeter.h"
#include "audio/Recorder.h"
#include "base/AppPaths.h"
#include "base/UiQueue.h"
#include "config/Services.h"
#include "config/SettingsStore.h"
#include "config/lang/Texts.h"
#include "link/ActivityState.h"
#include "link/LinkTimings.h"
#include "link/SerialControlPorts.h"
#include "shell/Feature.h"
#include "shell/Shell.h"
#include "station/LookupQueue.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace quokka {

class ActivityTimer;
class Dialogs;
class LinkController;
class MainPage;
class MainWindow;
class MasterListLoad;
class PushToTalk;
class RecordingPresenter;
class SecretStore;
class StatusBar;
class StatusClockDriver;
class Toast;
class TransmissionLogView;
class TransmitBar;

// The composition root: owns what the whole client shares (settings, services, the sound system,
// the link and push-to-talk, the window and its bars) and the features in start order, wires the
// features to each other, starts them and shuts them down. It holds no feature logic of its own.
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

    // Stops everything the client started, before anything it uses goes away. Called once.
    void closeDown();

    // How the program ends when it must (a refused login, a dead sound output, a configuration
    // that can no longer be read): the event loop's exit by default; tests record it instead.
    void setQuitHandler(std::function<void(int status)> quit) { quit_ = std::move(quit); }

    // The one view of the parts: the shared pieces, and any feature by its type.
    template <class T>
    T& feature() const
    {
        for (const std::unique_ptr<Feature>& f : features_) {
            if (auto* found = dynamic_cast<T*>(f.get()))
                return *found;
        }
        throw std::logic_error("no such feature");
    }
    const Settings& settings() const { return settings_.current(); }
    const Texts& texts() const { return texts_; }
    MainWindow& window() const { return *window_; }
    MainPage& mainPage() const { return *mainPage_; }
    TransmitBar& transmitBar() const { return *transmitBar_; }
    StatusClockDriver& statusClock() const { return *statusClock_; }
    Toast& toast() const { return *toast_; }
    TransmissionLogView& transmissionLog() const;
    ActivityState& activity() { return activity_; }
    LinkController& link() const { return *link_; }
    PushToTalk& ptt() const { return *ptt_; }
    Recorder& recorder() { return recorder_; }
    RecordingPresenter& recording() const { return *recording_; }

private:
    template <class T>
    T& add(typename T::Context context)
    {
        auto made = std::make_unique<T>(std::move(context));
        T& added = *made;
        features_.push_back(std::move(made));
        return added;
    }

    void buildWindow();
    void buildFeatures();
    // The master list into the server chooser; false when the directory host was out of reach.
    bool showMasters(const MasterListLoad& load);
    // Every feature takes the settings in force: after the start-up read and after each Save.
    void applySettings(const Settings& settings);
    // A refused login or a sound output that cannot be opened ends the program.
    void closeProgram(int status);
    // A configuration that can no longer be read ends the program, as at start-up.
    void endOnUnreadableFile(const QString& message);

    AppPaths paths_;
    SerialAccess serial_;
    Dialogs& dialogs_;
    std::unique_ptr<SecretStore> secrets_;
    SettingsStore settings_;
    std::unique_ptr<AudioSystem> audio_;
    Services services_;
    QStringList serialPortNames_;
    Texts texts_;
    SerialControlPorts serialPorts_;
    UiQueue uiQueue_;
    LookupQueue lookupQueue_;
    QNetworkAccessManager network_;
    std::unique_ptr<MainWindow> window_;
    MainPage* mainPage_ = nullptr;
    TransmitBar* transmitBar_ = nullptr;
    StatusBar* statusBar_ = nullptr;
    StatusClockDriver* statusClock_ = nullptr;
    Toast* toast_ = nullptr;
    RecordingPresenter* recording_ = nullptr;
    LinkTimings timings_;
    LevelMeter meter_;
    ActivityState activity_;
    std::unique_ptr<ActivityTimer> activityTimer_;
    Recorder recorder_;
    // Before the link: a session's capture worker hands the session back to it when the session ends.
    std::unique_ptr<PushToTalk> ptt_;
    std::unique_ptr<LinkController> link_;
    // In start order; stopped and destroyed in reverse.
    std::vector<std::unique_ptr<Feature>> features_;
    bool closed_ = false;
    std::function<void(int)> quit_ = [](int status) { QCoreApplication::exit(status); };
};

} // namespace quokka
