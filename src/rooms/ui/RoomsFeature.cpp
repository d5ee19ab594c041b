// SPDX-License-Identifier: GPL-3.0-or-later
#include "rooms/ui/RoomsFeature.h"

#include "base/AppPaths.h"
#include "config/ConfigError.h"
#include "config/Settings.h"
#include "config/SettingsStore.h"
#include "config/lang/Texts.h"
#include "link/LinkController.h"
#include "rooms/FavouriteRooms.h"
#include "rooms/RoomChange.h"
#include "rooms/RoomDirectory.h"
#include "rooms/RoomScanner.h"
#include "rooms/ui/FavouritesMenu.h"
#include "rooms/ui/RoomBoxesPresenter.h"
#include "rooms/ui/ScanListDialog.h"
#include "shell/Dialogs.h"
#include "shell/MainPage.h"
#include "shell/MainWindow.h"
#include "shell/Toast.h"

#include <QComboBox>
#include <QMenu>

namespace quokka {

// Ties the room directory, the favourites, the two room boxes and the scanner to the link, the
// main page and the settings. Settings enter through apply(), which sets the scan list and starts
// a load; the presenter then fills the boxes with the context that roomBoxContext() builds on
// request. A picked room goes to the RoomChanger, while a scanned room is shown in the boxes and
// then set on the link directly. The order of construction matters: the boxes come before the
// presenter, and the presenter before the menu and the scanner whose callbacks use it.
RoomsFeature::RoomsFeature(Context context)
    : context_(std::move(context))
    , iconPath_(context_.paths.resourcePath(QStringLiteral("DATA/icon.ico")))
    , directory_(std::make_unique<RoomDirectory>(context_.network, context_.services))
    , favourites_(std::make_unique<FavouriteRooms>(context_.favouritesDatabase))
{
    MainPage& page = context_.shell.mainPage;
    LinkController& link = context_.link;
    countryChooser_ = new QComboBox;
    countryChooser_->setObjectName(QStringLiteral("combo_pais"));
    roomChooser_ = new QComboBox;
    roomChooser_->setObjectName(QStringLiteral("combo_sala"));
    roomChooser_->setContextMenuPolicy(Qt::CustomContextMenu);
    page.setRoomChoosers(countryChooser_, roomChooser_);

    // link is a reference, so capturing it by reference refers to the controller itself and stays
    // valid after the constructor returns, for as long as the controller lives.
    RoomChanger changer({[&link](const QString& room) { link.setRoom(room); },
                         [&link] { return link.isLinkConnected(); }, {}, context_.roomChanged});
    // The window is the Qt parent and deletes the presenter, so this class must not.
    boxes_ = new RoomBoxesPresenter(*directory_, *countryChooser_, *roomChooser_,
                                    context_.showAutoStartRooms, [this] { return roomBoxContext(); },
                                    std::move(changer), &context_.shell.window);
    // The link asks through this callback and so gets the room shown at the moment of asking.
    link.setRoomBox([this] { return chosenRoom(); });
    QObject::connect(directory_.get(), &RoomDirectory::masterNotFound, &context_.shell.window, [this](const QString& host) {
        context_.shell.dialogs.showError(&context_.shell.window, context_.shell.texts("BOX_ERROR"),
                                         context_.shell.texts.format("MASTER_NOT_FOUND", host));
    });

    // A load that brought no directory (an answer that is none, or no answer at all) is told here;
    // a name that does not resolve has its own box above.
    QObject::connect(directory_.get(), &RoomDirectory::loadEnded, &context_.shell.window, [this](RoomDirectory::LoadOutcome outcome) {
        if (outcome == RoomDirectory::LoadOutcome::KeptPrevious || outcome == RoomDirectory::LoadOutcome::Unreachable)
            context_.shell.toast.showToast(context_.shell.texts.format("FEED_NOT_READ", QStringLiteral("rooms4.json")), Qt::red, 170);
    });

    // The COMBO_FAV text is copied here and later compared with the country box's text, so it must
    // equal the favourites entry that roomBoxContext() supplies.
    favouritesMenu_ = std::make_unique<FavouritesMenu>(FavouritesMenu::Context{
        *countryChooser_, *roomChooser_, *favourites_, context_.shell.texts("COMBO_FAV"),
        [this] { return context_.settings.current().master; },
        [this] { boxes_->showEntry(context_.shell.texts("COMBO_FAV")); }});
    // The signal gives a point in the combo box's own coordinates, while the menu opens at a
    // screen position, hence mapToGlobal().
    QObject::connect(roomChooser_, &QWidget::customContextMenuRequested, favouritesMenu_.get(),
                     [this](const QPoint& at) { favouritesMenu_->openAt(roomChooser_->mapToGlobal(at)); });

    // A local copy of the pointer lets the hook capture it by value, without going through this
    // object.
    RoomBoxesPresenter* boxes = boxes_;
    scanner_ = std::make_unique<RoomScanner>(RoomScanner::Hooks{
        [&link] { return link.isLinkConnected(); },
        [&link, boxes](const QString& room) {
            boxes->showRoomOfAnyCountry(room);
            // While connected this announces the room to the master (PONG).
            link.setRoom(room);
        }});
    QObject::connect(&page, &MainPage::scanClicked, scanner_.get(), [this] { scanner_->toggleScan(); });
    QObject::connect(scanner_.get(), &RoomScanner::scanningChanged, &page, &MainPage::showScanning);
    // Ends the scan when the link drops, so that it does not run on without a connection.
    QObject::connect(&link, &LinkController::disconnected, scanner_.get(), [this] { scanner_->stopScan(); });
    QObject::connect(&page, &MainPage::scanMenuRequested, scanner_.get(), [this](const QPoint& at) {
        // exec() returns only when the menu has closed, so a local QMenu lives long enough.
        // Choosing the entry runs editScanList() inside that call.
        QMenu menu;
        menu.addAction(context_.shell.texts("TXT_SCAN"), scanner_.get(), [this] { editScanList(); });
        menu.exec(at);
    });
}

RoomsFeature::~RoomsFeature()
{
    // A virtual call in a destructor resolves to this class's own version, and it runs before
    // scanner_ is destroyed.
    stop();
}

void RoomsFeature::apply(const Settings& settings)
{
    scanner_->setRooms(settings.scanRooms);
    directory_->loadRooms(settings.master, true);
}

QString RoomsFeature::chosenRoom() const
{
    return roomChooser_->currentText();
}

void RoomsFeature::stop()
{
    if (scanner_)
        scanner_->stopScan();
}

QStringList RoomsFeature::favouriteRooms() const
{
    QStringList names;
    // The master is read from the settings at each call, so a switch of master needs no refresh
    // here.
    for (const FavouriteRoom& row : favourites_->favouritesOf(context_.settings.current().master))
        names << row.room;
    return names;
}

RoomBoxContext RoomsFeature::roomBoxContext() const
{
    const Settings& settings = context_.settings.current();
    // The rooms member is left at its default; the presenter fills it from the directory right
    // after calling this.
    RoomBoxContext context;
    context.favouritesEntry = context_.shell.texts("COMBO_FAV");
    context.autoConnectRoom = settings.autoConnectRoom;
    context.callsign = settings.callsign;
    context.privileges = DirectoryPrivileges::of(settings);
    context.favourites = favouriteRooms();
    return context;
}

void RoomsFeature::editScanList()
{
    // The editor starts from the scanner's list and not from the settings, so it shows what is
    // really being scanned.
    ScanListDialog dialog(context_.shell.texts, context_.shell.texts("TXT_SCAN"), autoStartRooms(directory_->rooms()),
                          scanner_->rooms(), iconPath_,
                          [this](const QStringList& rooms) {
                              // The scanner gets the list before the attempt to store it, so an
                              // exception from the store cannot keep it from taking effect.
                              scanner_->setRooms(rooms);
                              try {
                                  context_.settings.storeScanList(rooms);
                              } catch (const ConfigError& error) {
                                  // The list is scanned all the same and rides along with the next
                                  // write of config.ini; the operator learns that it is not on disk.
                                  context_.shell.dialogs.showError(&context_.shell.window, context_.shell.texts("BOX_ERROR"),
                                                             error.description());
                              }
                          },
                          &context_.shell.window);
    dialog.exec();
}

} // namespace quokka
