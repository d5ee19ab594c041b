// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/Feature.h"
#include "shell/Shell.h"

#include <QString>
#include <functional>
#include <memory>

class QNetworkAccessManager;

namespace quokka {

class AppPaths;
class ClusterFeed;
class ClusterPage;
class Dialogs;
class MainWindow;
class Services;
class SpotPublisher;
class Texts;

// The Corvane tab put together: the spot feed and its poller, publishing, and the page.
class ClusterFeature : public Feature {
public:
    struct Context {
        Shell shell;
        QNetworkAccessManager& network;
        const Services& services;
        const AppPaths& paths;
        std::function<bool()> connected;
        std::function<QString()> callsign;
    };

    explicit ClusterFeature(const Context& context);
    ~ClusterFeature() override;

    // The feed's poller follows the selected tab.
    void tabShown(int tab) override;
    void stop() override;

    ClusterFeed& feed() const { return *feed_; }
    ClusterPage& page() const { return *page_; }

private:
    std::unique_ptr<ClusterFeed> feed_;
    std::unique_ptr<SpotPublisher> publisher_;
    ClusterPage* page_ = nullptr; // owned by the window
};

} // namespace quokka
