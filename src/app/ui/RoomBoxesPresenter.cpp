// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/RoomBoxesPresenter.h"

#include "settings/ui/AutoStartPage.h"
#include "rooms/CountryList.h"
#include "rooms/DirectoryBoxes.h"
#include "rooms/RoomDirectory.h"

#include <QComboBox>

namespace quokka {
namespace {

// Keeps the country box, the room box and the auto-start page's room list in step with the room
// directory. Each path takes a fresh context from the callback, replaces its rooms with the
// directory's, lets a free function work out the choices and writes them to the widgets. User
// picks arrive through the activated signal, which Qt does not send for changes made in code, so
// refilling a box never counts as a pick. Only some paths go on to change the room; the show
// methods just update the display.
void fill(QComboBox& box, const QStringList& entries, const QString& selected)
{
    // Clearing and adding entries moves the current index along the way; listeners must not see
    // those passing values.
    const QSignalBlocker block(&box);
    box.clear();
    box.addItems(entries);
    // An index of -1 leaves the box without a selection. findText also returns -1 for a text that
    // is not in the list, so an unknown selection shows blank rather than the first entry.
    box.setCurrentIndex(selected.isEmpty() ? -1 : box.findText(selected));
}

} // namespace

RoomBoxesPresenter::RoomBoxesPresenter(RoomDirectory& directory, QComboBox& combo_pais, QComboBox& combo_sala,
                                       AutoStartPage& autoStart, std::function<RoomBoxContext()> context,
                                       RoomChanger changer, QObject* parent)
    : QObject(parent)
    , directory_(directory)
    , combo_pais_(combo_pais)
    , combo_sala_(combo_sala)
    , autoStart_(autoStart)
    , context_(std::move(context))
    , changer_(std::move(changer))
{
    connect(&directory_, &RoomDirectory::roomsReady, this, &RoomBoxesPresenter::onRoomsReady);
    connect(&combo_pais_, &QComboBox::activated, this, &RoomBoxesPresenter::onCountryPicked);
    connect(&combo_sala_, &QComboBox::activated, this, &RoomBoxesPresenter::onRoomPicked);
}

void RoomBoxesPresenter::onRoomsReady(bool cargainicial)
{
    RoomBoxContext context = context_();
    context.rooms = directory_.rooms();
    const DirectoryBoxes boxes = boxesAfterLoad(context, cargainicial);
    fill(combo_pais_, boxes.countries, boxes.countrySelected);
    showRooms(boxes.rooms);
    // Stored before the signal goes out, so a reader that asks for the filter while handling it
    // gets the new value.
    monitorFilter_ = boxes.monitorFilter;
    emit monitorFilterChanged(monitorFilter_);
}

void RoomBoxesPresenter::showRooms(const RoomBoxChoices& choices)
{
    fill(combo_sala_, choices.rooms, choices.selected);
    autoStart_.setRooms(choices.autoStartRooms, choices.autoStartSelected);
}

void RoomBoxesPresenter::onCountryPicked(int)
{
    RoomBoxContext context = context_();
    context.rooms = directory_.rooms();
    const CountryChange change = pais_changed(context, combo_pais_.currentText());
    showRooms(change.boxes);
    // A country change does not always lead into a room; with no room to enter, only the lists
    // change.
    if (change.enter)
        changer_.change_sala(*change.enter);
}

void RoomBoxesPresenter::enterRoomOfAnyCountry(const QString& room)
{
    showRoomOfAnyCountry(room);
    changer_.change_sala(room);
}

void RoomBoxesPresenter::showEntry(const QString& entry)
{
    RoomBoxContext context = context_();
    context.rooms = directory_.rooms();
    showRooms(setSalasCombo(context, entry, false));
}

void RoomBoxesPresenter::showRoomOfAnyCountry(const QString& room)
{
    RoomBoxContext context = context_();
    context.rooms = directory_.rooms();
    RoomBoxChoices choices = setSalasCombo(context, QLatin1String(kCountryAll), false);
    // Replaces the selection worked out for the full list with the requested room.
    choices.selected = room;
    showRooms(choices);
    {
        const QSignalBlocker block(&combo_pais_);
        combo_pais_.setCurrentIndex(combo_pais_.findText(QLatin1String(kCountryAll)));
    }
}

void RoomBoxesPresenter::onRoomPicked(int)
{
    changer_.change_sala(combo_sala_.currentText());
}

} // namespace quokka
