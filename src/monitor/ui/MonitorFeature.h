// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/Feature.h"
#include "shell/Shell.h"

#include <QString>
#include <functional>
#include <memory>

class QNetworkAccessManager;

namespace quokka {

class ActiveQsoFeed;
class MainWindow;
class MonitorPage;
class RoomBoxesPresenter;
class RoomDirectory;
class Services;
class SettingsStore;
class Texts;

// The Monitor tab put together: the active-QSO feed and its poller, the page with its country
// filter (fed by each room-directory load, its choice kept in config.ini), and entering a room by
// double-click.
class MonitorFeature : public Feature {
public:
    struct Context {
        Shell shell;
        SettingsStore& settings;
        QNetworkAccessManager& network;
        const Services& services;
        RoomDirectory& rooms;
        RoomBoxesPresenter& roomBoxes;
        std::function<QString()> masterAddress; // the `master` setting
        std::function<bool()> connected;        // isLinkConnected
    };

    explicit MonitorFeature(const Context& context);
    ~MonitorFeature() override;

    // The country filter's choice as config.ini holds it.
    void apply(const Settings& settings) override;
    // The redraws begin a second after start-up.
    void start() override;
    // The feed's poller follows the selected tab.
    void tabShown(int tab) override;
    void stop() override;

    ActiveQsoFeed& feed() const { return *feed_; }
    MonitorPage& page() const { return *page_; }

private:
    std::unique_ptr<ActiveQsoFeed> feed_;
    MonitorPage* page_ = nullptr; // owned by the window
    bool readFailing_ = false;    // the last poll brought no feed; already told
};

} // namespace quokka
