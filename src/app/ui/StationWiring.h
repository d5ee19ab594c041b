// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "station/LookupQueue.h"

#include <QString>
#include <memory>

namespace quokka {

class AppPaths;
class Dialogs;
class GeneralPage;
class LinkController;
class MainPage;
class MainWindow;
class PushToTalk;
class Services;
class StationLookup;
class StationPanel;
class Texts;
class Toast;
class UiQueue;

// Who is talking, put together: the lookup thread, the station panel of the Main tab, the user
// file's buttons on the settings page, and the pause during own transmissions.
class StationWiring {
public:
    struct Context {
        const AppPaths& paths;
        const Services& services;
        const Texts& texts;
        LookupQueue& queue;
        UiQueue& ui;
        MainWindow& window;
        MainPage& mainPage;
        GeneralPage& general;
        Toast& toast;
        Dialogs& dialogs;
        PushToTalk& ptt;
        LinkController& link;
    };

    explicit StationWiring(const Context& context);
    ~StationWiring();

    // The lookup thread, and the user file fetched when there is none yet.
    void start();
    void stop();

    StationLookup& lookup() const { return *lookup_; }
    // The first name the lookup knows for a station, or empty (for the QSO dialog's name field).
    QString knownFirstName(const QString& call) const;

private:
    std::unique_ptr<StationLookup> lookup_;
    StationPanel* panel_ = nullptr; // owned by the window
};

} // namespace quokka
