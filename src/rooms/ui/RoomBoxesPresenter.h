// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rooms/RoomChange.h"
#include "rooms/RoomChoices.h"

#include <QObject>
#include <functional>

class QComboBox;

namespace quokka {

class RoomDirectory;

// Keeps the country box and the room box of the main page, and the auto-start room chooser, in step
// with the room directory, and turns the operator's picks into room changes. The rules themselves
// are pure functions (choicesForEntry, countryChanged …); this only applies them to the widgets.
class RoomBoxesPresenter : public QObject {
    Q_OBJECT
public:
    // The auto-start room chooser of the settings pages.
    using AutoStartRooms = std::function<void(const QStringList& rooms, const QString& selected)>;

    RoomBoxesPresenter(RoomDirectory& directory, QComboBox& countryChooser, QComboBox& roomChooser,
                       AutoStartRooms showAutoStartRooms, std::function<RoomBoxContext()> context, RoomChanger changer,
                       QObject* parent = nullptr);

    // The Monitor's double-click: the room box filled with the rooms of every country and showing
    // `room`, the country box on "ALL", then changeRoom.
    void enterRoomOfAnyCountry(const QString& room);
    // The same boxes without the room change (the scanner announces its rooms itself).
    void showRoomOfAnyCountry(const QString& room);
    // choicesForEntry for a country-box entry, first room selected; the current room stays.
    void showEntry(const QString& entry);

    // The country-filter entries of the last load (for the Monitor tab).
    const QStringList& monitorFilter() const { return monitorFilter_; }

signals:
    void monitorFilterChanged(const QStringList& entries);

private:
    void onRoomsReady(bool initialLoad);
    void onCountryPicked(int index);
    void onRoomPicked(int index);
    void showRooms(const RoomBoxChoices& choices);

    RoomDirectory& directory_;
    QComboBox& countryChooser_;
    QComboBox& roomChooser_;
    AutoStartRooms showAutoStartRooms_;
    std::function<RoomBoxContext()> context_;
    RoomChanger changer_;
    QStringList monitorFilter_;
};

} // namespace quokka
