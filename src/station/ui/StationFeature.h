// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/Feature.h"
#include "shell/Shell.h"
#include "station/LookupQueue.h"

#include <QString>
#include <memory>

namespace quokka {

class AppPaths;
class MainPage;
class MainWindow;
class Services;
class StationLookup;
class StationPanel;
class Texts;
class UiQueue;

// Who is talking, put together: the lookup thread fed by the lookup queue, and the station panel
// of the Main tab that shows what it finds.
class StationFeature : public Feature {
public:
    struct Context {
        Shell shell;
        const AppPaths& paths;
        const Services& services;
        LookupQueue& queue;
        UiQueue& ui;
    };

    explicit StationFeature(const Context& context);
    ~StationFeature() override;

    // The own station looked up (at start-up and after every Save).
    void apply(const Settings& settings) override;
    // The lookup thread, and the user file fetched when there is none yet.
    void start() override;
    void stop() override;

    // A station to look up: a new talker, the own station at a push-to-talk press.
    void lookUp(const QString& call);

    StationLookup& lookup() const { return *lookup_; }
    // The whole name (first and last) the lookup knows for a station, as the station panel shows
    // it, or empty (for the QSO dialog's name field).
    QString knownName(const QString& call) const;

private:
    LookupQueue& queue_;
    std::unique_ptr<StationLookup> lookup_;
    StationPanel* panel_ = nullptr; // owned by the window
};

} // namespace quokka
