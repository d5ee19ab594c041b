// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/Feature.h"
#include "shell/Shell.h"

#include <QString>
#include <functional>
#include <memory>

class QNetworkAccessManager;

namespace quokka {

class Dialogs;
class LogbookDb;
class LogbookPage;
class MainPage;
class MainWindow;
class Services;
class SettingsStore;
class Texts;
class Toast;

// The Logbook tab put together: the database, the page with its uploads, and the way into a new
// contact from the station's callsign on the Main tab (`addContact` serves the others).
class LogbookFeature : public Feature {
public:
    struct Context {
        Shell shell;
        const SettingsStore& settings;
        // The settings pages as they stand: the uploads use the accounts there, saved or not.
        std::function<Settings()> draft;
        QNetworkAccessManager& network;
        const Services& services;
        QString databaseDir;
        // The station's whole name as the lookup knows it, or empty.
        std::function<QString(const QString& call)> knownName;
    };

    explicit LogbookFeature(const Context& context);
    ~LogbookFeature() override;

    // The database opened (and created when new) and the list filled.
    void start() override;

    // A new contact with `call` at once (the transmission log's quick add).
    void quickAdd(const QString& call);

    LogbookPage& page() const { return *page_; }

private:
    std::function<QString(const QString& call)> knownName_;
    std::unique_ptr<LogbookDb> db_;
    LogbookPage* page_ = nullptr; // owned by the window
};

} // namespace quokka
