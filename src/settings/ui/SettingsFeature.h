// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rooms/MasterList.h"
#include "shell/Feature.h"
#include "shell/Shell.h"

#include <QStringList>
#include <functional>

namespace quokka {

class Dialogs;
class MainWindow;
class SettingsPage;
class SettingsStore;
class Texts;
class Toast;

// The Settings tab: six pages that edit a draft of the settings, and Save, which checks the draft,
// hands it to the settings store and tells the operator what could not be stored or needs a
// restart. Parts that act on values not yet saved (the uploads, APRS, the time-out shown) read
// the draft, never the pages' widgets.
class SettingsFeature : public Feature {
public:
    struct Context {
        Shell shell;
        SettingsStore& settings;
        const QStringList& serialPortNames;
        // The file could be written but not read back: the program ends as on an unreadable
        // file at start-up, with `message` printed.
        std::function<void(const QString& message)> endOnUnreadableFile;
    };

    explicit SettingsFeature(const Context& context);

    // After a Save: the choosers and spin boxes set again from what was read back, the master
    // shown. (At start-up the pages were filled when they were built.)
    void apply(const Settings& settings) override;

    // The Settings tab opened: the sound devices are listed anew (off the GUI thread), so that a
    // device plugged in since is offered.
    void tabShown(int tab) override;

    // The Save button.
    void save();

    // The settings in force, overwritten by everything the pages hold now, saved or not.
    Settings draft() const;

    // The master list arrived at start-up: its names offered, the configured master shown.
    void offerMasters(const MasterList& masters);

    SettingsPage& page() const { return *page_; }

private:
    Context context_;
    SettingsPage* page_ = nullptr; // owned by the window
    bool startedUp_ = false;
    bool listingDevices_ = false;
};

} // namespace quokka
