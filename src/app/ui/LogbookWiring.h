// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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
class PlatformsPage;
class Services;
class Texts;
class TransmissionLogView;
class Toast;
struct Settings;

// The Logbook tab put together: the database, the page with its uploads, and the two ways into a
// new contact from the Main tab (the station's callsign button and the transmission log's menu).
class LogbookWiring {
public:
    struct Context {
        const Texts& texts;
        Dialogs& dialogs;
        Toast& toast;
        MainWindow& window;
        MainPage& mainPage;
        TransmissionLogView& log;
        const PlatformsPage& platforms;
        const Settings& settings; // the settings in force, as they change with each Save
        QNetworkAccessManager& network;
        const Services& services;
        QString databaseDir;
        std::function<QString(const QString& call)> knownFirstName;
    };

    explicit LogbookWiring(const Context& context);
    ~LogbookWiring();

    // The database opened (and created when new) and the list filled.
    void startUp();

    LogbookPage& page() const { return *page_; }

private:
    std::unique_ptr<LogbookDb> db_;
    LogbookPage* page_ = nullptr; // owned by the window
};

} // namespace quokka
