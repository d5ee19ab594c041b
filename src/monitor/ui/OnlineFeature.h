// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/Feature.h"
#include "shell/Shell.h"

#include <QString>
#include <chrono>
#include <functional>
#include <memory>

class QNetworkAccessManager;

namespace quokka {

class LinkController;
class MainPage;
class OnlineListView;
class OnlineStations;
class Services;

// The online list of the Main tab put together: whois.json polled per connection and after each
// room change, the list beside the station panel, the QRZ page on a double-click.
class OnlineFeature : public Feature {
public:
    struct Context {
        Shell shell;
        QNetworkAccessManager& network;
        const Services& services;
        LinkController& link;
        std::function<QString()> masterHost; // the `master` setting
        std::function<QString()> chosenRoom;  // the room box of the Main tab
        std::chrono::milliseconds pollInterval;
    };

    explicit OnlineFeature(const Context& context);
    ~OnlineFeature() override;

    // refreshOnce, for a room change while connected.
    void refresh();
    void stop() override;

    OnlineStations& stations() const { return *stations_; }
    OnlineListView& list() const { return *list_; }

private:
    std::unique_ptr<OnlineStations> stations_;
    OnlineListView* list_ = nullptr; // owned by the main page
    bool readFailing_ = false;       // the last refresh brought no list; already told
};

} // namespace quokka
