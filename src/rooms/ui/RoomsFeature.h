// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rooms/RoomChoices.h"
#include "shell/Feature.h"
#include "shell/Shell.h"

#include <QStringList>
#include <functional>
#include <memory>

class QComboBox;
class QNetworkAccessManager;

namespace quokka {

class AppPaths;
class Dialogs;
class FavouriteRooms;
class FavouritesMenu;
class LinkController;
class MainPage;
class MainWindow;
class RoomBoxesPresenter;
class RoomDirectory;
class RoomScanner;
class Services;
class SettingsStore;
class Texts;

// Rooms as the operator picks them: the room directory of the master in use behind the country
// and room boxes, the favourite rooms behind the room box's menu, and the scanner behind the SCAN
// button with the editor of its list.
class RoomsFeature : public Feature {
public:
    struct Context {
        Shell shell;
        SettingsStore& settings;
        const AppPaths& paths;
        QString favouritesDatabase;
        LinkController& link;
        QNetworkAccessManager& network;
        const Services& services;
        // The settings page's auto-start room chooser, filled with every load.
        std::function<void(const QStringList& rooms, const QString& selected)> showAutoStartRooms;
        // A room change while connected (the online list follows it).
        std::function<void()> roomChanged;
    };

    explicit RoomsFeature(Context context);
    ~RoomsFeature() override;
    RoomsFeature(const RoomsFeature&) = delete;
    RoomsFeature& operator=(const RoomsFeature&) = delete;

    // The scan list, and the master's rooms loaded anew (the boxes follow when they arrive).
    void apply(const Settings& settings) override;
    void stop() override;

    // The room the room box shows.
    QString chosenRoom() const;

    // The SCAN button's menu entry: the scan-list editor; returns when it is closed.
    void editScanList();

    RoomDirectory& directory() const { return *directory_; }
    RoomBoxesPresenter& boxes() const { return *boxes_; }
    RoomScanner& scanner() const { return *scanner_; }
    FavouriteRooms& favourites() const { return *favourites_; }
    FavouritesMenu& favouritesMenu() const { return *favouritesMenu_; }

private:
    // The favourite rooms of the master in use.
    QStringList favouriteRooms() const;
    RoomBoxContext roomBoxContext() const;

    Context context_;
    QString iconPath_;
    std::unique_ptr<RoomDirectory> directory_;
    std::unique_ptr<FavouriteRooms> favourites_;
    QComboBox* countryChooser_ = nullptr; // owned by the main page
    QComboBox* roomChooser_ = nullptr;    // owned by the main page
    RoomBoxesPresenter* boxes_ = nullptr; // owned by the window
    std::unique_ptr<FavouritesMenu> favouritesMenu_;
    std::unique_ptr<RoomScanner> scanner_;
};

} // namespace quokka
