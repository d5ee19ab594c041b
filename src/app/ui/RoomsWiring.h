// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <functional>
#include <memory>

namespace quokka {

class AppPaths;
class ConfigFile;
class Dialogs;
class FavouriteRooms;
class FavouritesMenu;
class LinkController;
class MainPage;
class MainWindow;
class RoomBoxesPresenter;
class RoomDirectory;
class RoomScanner;
class Texts;

// The favourite rooms behind the room box's menu and the scanner behind the SCAN button, with the
// editor of the scan list that stores it in config.ini.
class RoomsWiring {
public:
    struct Context {
        const Texts& texts;
        Dialogs& dialogs;
        MainWindow& window;
        MainPage& mainPage;
        ConfigFile& config; // the one settings document, shared with the other writers
        const AppPaths& paths;
        LinkController& link;
        RoomDirectory& rooms;
        RoomBoxesPresenter& roomBoxes;
        std::function<QString()> master;                       // the master in use
        std::function<void(const QStringList&)> scanListStored; // the settings' copy of the list
    };

    RoomsWiring(const Context& context, const QStringList& scanneo_room_list);
    ~RoomsWiring();
    RoomsWiring(const RoomsWiring&) = delete;
    RoomsWiring& operator=(const RoomsWiring&) = delete;

    // The favourite rooms of the master in use, for the room boxes.
    QStringList favouriteRooms() const;

    // The SCAN button's menu entry: the scan-list editor; returns when it is closed.
    void editScanList();
    // After a configuration reload.
    void reload(const QStringList& scanneo_room_list);
    void stop();

    RoomScanner& scanner() const { return *scanner_; }
    FavouriteRooms& favourites() const { return *favourites_; }
    FavouritesMenu& favouritesMenu() const { return *favouritesMenu_; }

private:
    void showScanning(bool scanning);

    Context context_;
    QString iconPath_;
    std::unique_ptr<FavouriteRooms> favourites_;
    std::unique_ptr<FavouritesMenu> favouritesMenu_;
    std::unique_ptr<RoomScanner> scanner_;
};

} // namespace quokka
