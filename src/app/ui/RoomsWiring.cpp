// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/RoomsWiring.h"

#include "base/AppPaths.h"
#include "shell/Dialogs.h"
#include "shell/MainPage.h"
#include "shell/MainWindow.h"
#include "config/ConfigError.h"
#include "config/lang/Texts.h"
#include "link/LinkController.h"
#include "rooms/RoomChoices.h"
#include "rooms/RoomDirectory.h"
#include "app/ui/RoomBoxesPresenter.h"
#include "logbook/LogbookDb.h"
#include "rooms/FavouriteRooms.h"
#include "rooms/RoomScanner.h"
#include "rooms/ScanListWriter.h"
#include "rooms/ui/ScanListDialog.h"
#include "rooms/ui/FavouritesMenu.h"

#include <QComboBox>
#include <QMenu>
#include <QPushButton>

namespace quokka {

// Connects the favourites menu and the room scanner to the main page, the link and the room boxes.
// The scanner reaches the link and the boxes through hooks: it asks whether the link is up, then
// shows and sets each room it moves to. Its list comes from the configuration at construction and
// on reload(), or from the editor, which also stores it. The favourites use the logbook's database
// file and are read for the master in use.
RoomsWiring::RoomsWiring(const Context& context, const QStringList& scanneo_room_list)
    : context_(context)
    , iconPath_(context.paths.resourcePath(QStringLiteral("DATA/icon.ico")))
    , favourites_(std::make_unique<FavouriteRooms>(LogbookDb::fileIn(context.paths.databaseDir())))
{
    MainPage& page = context.mainPage;
    // The menu gets the favourites label as a fixed text, while the callback reads it again each
    // time it shows that entry in the boxes.
    favouritesMenu_ = std::make_unique<FavouritesMenu>(FavouritesMenu::Context{
        *page.countryChooser(), *page.roomChooser(), *favourites_, context.texts("COMBO_FAV"), context.master,
        [this] { context_.roomBoxes.showEntry(context_.texts("COMBO_FAV")); }});
    QObject::connect(&page, &MainPage::roomMenuRequested, favouritesMenu_.get(),
                     [this](const QPoint& at) { favouritesMenu_->openAt(at); });

    LinkController& link = context.link;
    RoomBoxesPresenter& boxes = context.roomBoxes;
    scanner_ = std::make_unique<RoomScanner>(RoomScanner::Hooks{
        [&link] { return link.isLinkConnected(); },
        [&link, &boxes](const QString& room) {
            // Only the display changes here. enterRoomOfAnyCountry() would also call the room
            // changer, whereas the scanner sets the room directly on the link.
            boxes.showRoomOfAnyCountry(room);
            // While connected this announces the room to the master (PONG).
            link.setRoom(room);
        }});
    scanner_->setRooms(scanneo_room_list);
    QObject::connect(page.scanButton(), &QPushButton::clicked, scanner_.get(), [this] { scanner_->toggleScan(); });
    // The button's look follows the scanner's signal, not the click, so a scan ended by a lost
    // link is shown the same way as one ended by hand.
    QObject::connect(scanner_.get(), &RoomScanner::scanningChanged, page.scanButton(),
                     [this](bool scanning) { showScanning(scanning); });
    QObject::connect(&link, &LinkController::disconnected, scanner_.get(), [this] { scanner_->stopScan(); });

    QObject::connect(&page, &MainPage::scanMenuRequested, scanner_.get(), [this](const QPoint& at) {
        // A local menu is enough because exec() returns only once it is closed; the editor opens
        // from within that call.
        QMenu menu;
        menu.addAction(context_.texts("TXT_SCAN"), scanner_.get(), [this] { editScanList(); });
        menu.exec(at);
    });
}

RoomsWiring::~RoomsWiring()
{
    // Stopping here, before the members are destroyed, means a signal the stop may cause still
    // finds context_ intact.
    stop();
}

QStringList RoomsWiring::favouriteRooms() const
{
    QStringList names;
    // The master is asked for on each call, so the result follows a change of master without any
    // refresh.
    for (const FavouriteRoom& row : favourites_->favouritesOf(context_.master()))
        names << row.room;
    return names;
}

void RoomsWiring::editScanList()
{
    ScanListDialog dialog(context_.texts, context_.texts("TXT_SCAN"), autoStartRooms(context_.rooms.rooms()),
                         scanner_->rooms(), iconPath_,
                         [this](const QStringList& rooms) {
                             // The scanner and the settings' copy take the new list before the
                             // file is written, so a failed write leaves both already up to date.
                             scanner_->setRooms(rooms);
                             // Calling an empty std::function throws, so the callback is optional
                             // only because of this check.
                             if (context_.scanListStored)
                                 context_.scanListStored(rooms);
                             try {
                                 ScanListWriter::saveScanList(context_.config, rooms);
                             } catch (const ConfigError& error) {
                                 // The list is scanned all the same and rides along with the next
                                 // write of config.ini; the operator learns that it is not on disk.
                                 context_.dialogs.showError(&context_.window, QStringLiteral("Error"),
                                                            error.description());
                             }
                         },
                         &context_.window);
    dialog.exec();
}

void RoomsWiring::reload(const QStringList& scanneo_room_list)
{
    // Nothing is written back, since this list has just come from the configuration.
    scanner_->setRooms(scanneo_room_list);
}

void RoomsWiring::stop()
{
    if (scanner_)
        scanner_->stopScan();
}

void RoomsWiring::showScanning(bool scanning)
{
    // The rule applies only while the button's object name is scanButton. An empty style sheet
    // removes it and gives back the normal look.
    context_.mainPage.scanButton()->setStyleSheet(scanning ? QStringLiteral("QPushButton#scanButton { background: green; color: white; }")
                                                           : QString());
}

} // namespace quokka
