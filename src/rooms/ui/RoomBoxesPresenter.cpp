// SPDX-License-Identifier: GPL-3.0-or-later
#include "rooms/ui/RoomBoxesPresenter.h"

#include "rooms/CountryList.h"
#include "rooms/DirectoryBoxes.h"
#include "rooms/RoomDirectory.h"

#include <QComboBox>

namespace quokka {
namespace {

// Takes a fresh context from the callback, adds the directory's rooms, lets the rule functions
// choose the entries and writes the result into the combo boxes. A finished load, a pick by the
// operator or a call from outside starts this path. fill() silences a box while rewriting it, and
// leaves no entry selected when the selection is empty or not among the entries, since findText()
// then gives -1. Where a room change follows, it comes after the boxes have been updated.
void fill(QComboBox& box, const QStringList& entries, const QString& selected)
{
    const QSignalBlocker block(&box);
    box.clear();
    box.addItems(entries);
    box.setCurrentIndex(selected.isEmpty() ? -1 : box.findText(selected));
}

} // namespace

RoomBoxesPresenter::RoomBoxesPresenter(RoomDirectory& directory, QComboBox& countryChooser, QComboBox& roomChooser,
                                       AutoStartRooms showAutoStartRooms, std::function<RoomBoxContext()> context,
                                       RoomChanger changer, QObject* parent)
    : QObject(parent)
    , directory_(directory)
    , countryChooser_(countryChooser)
    , roomChooser_(roomChooser)
    , showAutoStartRooms_(std::move(showAutoStartRooms))
    , context_(std::move(context))
    , changer_(std::move(changer))
{
    connect(&directory_, &RoomDirectory::roomsReady, this, &RoomBoxesPresenter::onRoomsReady);
    // activated fires for the operator's own choice and not for setCurrentIndex(), so filling the
    // boxes from code starts no room change.
    connect(&countryChooser_, &QComboBox::activated, this, &RoomBoxesPresenter::onCountryPicked);
    connect(&roomChooser_, &QComboBox::activated, this, &RoomBoxesPresenter::onRoomPicked);
}

void RoomBoxesPresenter::onRoomsReady(bool initialLoad)
{
    RoomBoxContext context = context_();
    // The rooms are set here from the directory, replacing whatever the callback left in that
    // member.
    context.rooms = directory_.rooms();
    const DirectoryBoxes boxes = boxesAfterLoad(context, initialLoad);
    fill(countryChooser_, boxes.countries, boxes.countrySelected);
    showRooms(boxes.rooms);
    // Stored before the signal goes out, so a slot that calls monitorFilter() already gets the new
    // entries.
    monitorFilter_ = boxes.monitorFilter;
    emit monitorFilterChanged(monitorFilter_);
}

void RoomBoxesPresenter::showRooms(const RoomBoxChoices& choices)
{
    fill(roomChooser_, choices.rooms, choices.selected);
    if (showAutoStartRooms_)
        showAutoStartRooms_(choices.autoStartRooms, choices.autoStartSelected);
}

void RoomBoxesPresenter::onCountryPicked(int)
{
    RoomBoxContext context = context_();
    context.rooms = directory_.rooms();
    const CountryChange change = countryChanged(context, countryChooser_.currentText());
    showRooms(change.boxes);
    // A country change need not name a room to enter; without one, only the boxes change.
    if (change.enter)
        changer_.changeRoom(*change.enter);
}

void RoomBoxesPresenter::enterRoomOfAnyCountry(const QString& room)
{
    showRoomOfAnyCountry(room);
    changer_.changeRoom(room);
}

void RoomBoxesPresenter::showEntry(const QString& entry)
{
    RoomBoxContext context = context_();
    context.rooms = directory_.rooms();
    showRooms(choicesForEntry(context, entry, false));
}

void RoomBoxesPresenter::showRoomOfAnyCountry(const QString& room)
{
    RoomBoxContext context = context_();
    context.rooms = directory_.rooms();
    RoomBoxChoices choices = choicesForEntry(context, QLatin1String(kCountryAll), false);
    // Replaces the selection chosen by the rules. A room missing from the entries leaves the room
    // box with nothing selected.
    choices.selected = room;
    showRooms(choices);
    {
        const QSignalBlocker block(&countryChooser_);
        countryChooser_.setCurrentIndex(countryChooser_.findText(QLatin1String(kCountryAll)));
    }
}

void RoomBoxesPresenter::onRoomPicked(int)
{
    changer_.changeRoom(roomChooser_.currentText());
}

} // namespace quokka
