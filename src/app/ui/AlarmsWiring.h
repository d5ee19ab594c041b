// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "alarms/AlarmBook.h"

#include <QDateTime>
#include <memory>

namespace quokka {

class AlarmBell;
class AlarmsLogView;
class AppPaths;
class ConfigFile;
class Dialogs;
class MainPage;
class MainWindow;
class Texts;
struct Settings;

// The Alarms tab put together: the watched callsigns and their log, the editor behind the bell
// button, storing the list in config.ini, and the sound, log text and tab switch of an alarm.
class AlarmsWiring {
public:
    struct Context {
        const Texts& texts;
        Dialogs& dialogs;
        MainWindow& window;
        MainPage& mainPage;
        ConfigFile& config; // the one settings document, shared with the other writers
        const AppPaths& paths;
    };

    // Watches the callsigns of `settings` (alarms_callsign) from the start.
    AlarmsWiring(const Context& context, const Settings& settings);
    ~AlarmsWiring();
    AlarmsWiring(const AlarmsWiring&) = delete;
    AlarmsWiring& operator=(const AlarmsWiring&) = delete;

    // editWatchedCallsigns: the bell button's editor; returns when it is closed.
    void editWatchedCallsigns();

    // After every poll of the online list, on the GUI thread, with that poll's map; returns at
    // once. When stations came or went, the sound plays on the bell's thread and only then the
    // log text is replaced and the Alarms tab brought to the front.
    void evaluate(const OnlineMap& online);
    void evaluate(const OnlineMap& online, const QDateTime& now);

    // After a configuration reload: a non-empty `alarms` key starts every record afresh.
    void reload(const Settings& settings);

    // Before the window goes: ends a sound under way and joins the bell's thread.
    void stop();

    AlarmBook& book() { return book_; }
    AlarmsLogView& page() const { return *page_; }

private:
    void saveAlarmList();

    const Texts& texts_;
    Dialogs& dialogs_;
    MainWindow& window_;
    ConfigFile& config_;
    QString iconPath_;
    AlarmBook book_;
    AlarmsLogView* page_ = nullptr; // owned by the window
    std::unique_ptr<AlarmBell> bell_;
};

} // namespace quokka
