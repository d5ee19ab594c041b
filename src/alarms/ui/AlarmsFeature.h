// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "alarms/AlarmBook.h"
#include "shell/Feature.h"
#include "shell/Shell.h"

#include <QDateTime>
#include <memory>

namespace quokka {

class AlarmBell;
class AlarmsLogView;
class AppPaths;
class Dialogs;
class MainPage;
class MainWindow;
class SettingsStore;
class Texts;

// The Alarms tab put together: the watched callsigns and their log, the editor behind the bell
// button, storing the list in config.ini, and the sound, log text and tab switch of an alarm.
class AlarmsFeature : public Feature {
public:
    struct Context {
        Shell shell;
        SettingsStore& settings; // stores the watched callsigns
        const AppPaths& paths;
    };

    explicit AlarmsFeature(const Context& context);
    ~AlarmsFeature() override;
    AlarmsFeature(const AlarmsFeature&) = delete;
    AlarmsFeature& operator=(const AlarmsFeature&) = delete;

    // editWatchedCallsigns: the bell button's editor; returns when it is closed.
    void editWatchedCallsigns();

    // After every poll of the online list, on the GUI thread, with that poll's map; returns at
    // once. When stations came or went, the sound plays on the bell's thread and only then the
    // log text is replaced and the Alarms tab brought to the front.
    void evaluate(const OnlineMap& online);
    void evaluate(const OnlineMap& online, const QDateTime& now);

    // The watched callsigns of the settings: a non-empty `alarms` key starts every record afresh.
    void apply(const Settings& settings) override;

    // Before the window goes: ends a sound under way and joins the bell's thread.
    void stop() override;

    AlarmBook& book() { return book_; }
    AlarmsLogView& page() const { return *page_; }

private:
    void saveAlarmList();

    const Texts& texts_;
    Dialogs& dialogs_;
    MainWindow& window_;
    SettingsStore& settings_;
    QString iconPath_;
    AlarmBook book_;
    AlarmsLogView* page_ = nullptr; // owned by the window
    std::unique_ptr<AlarmBell> bell_;
};

} // namespace quokka
