// SPDX-License-Identifier: GPL-3.0-or-later
#include "rooms/RoomChoices.h"

#include "rooms/CountryList.h"
#include "rooms/RoomChange.h"

#include <algorithm>

namespace quokka {
namespace {

// Works out the contents and selection of the room boxes from a RoomBoxContext, without changing
// any state. roomsShown filters the directory for one country-box entry, choicesForEntry adds the
// selection and the auto-start box, and countryChanged derives the room to enter. Names are
// compared in their shown form, trimmed and upper-cased.
QStringList distinctSorted(QStringList names)
{
    std::sort(names.begin(), names.end());
    // std::unique only drops neighbouring duplicates, so the sort must come first. The order is by
    // character code, which puts "ROOM10" before "ROOM2".
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

QStringList shownNames(const RoomList& rooms)
{
    QStringList names;
    names.reserve(rooms.size());
    for (const RoomEntry& entry : rooms)
        names << entry.shownName();
    return names;
}

} // namespace

QStringList autoStartRooms(const RoomList& rooms)
{
    // The empty name sorts before every other, so it stays the first choice.
    return distinctSorted(QStringList{QString()} + shownNames(rooms));
}

QString autoStartRoom(const RoomList& rooms, const QString& autoConnectRoom)
{
    // Brought to the form of shownName(): a setting of " lobby " finds a directory room sent as
    // "Lobby" and is returned as "LOBBY".
    const QString wanted = autoConnectRoom.trimmed().toUpper();
    if (wanted.isEmpty())
        return {};
    for (const RoomEntry& entry : rooms) {
        if (entry.shownName() == wanted)
            return wanted;
    }
    return {};
}

QStringList roomsShown(const RoomBoxContext& context, const QString& entry)
{
    QStringList shown;
    // The special entries are tested first; only text matching none of them is taken as a country.
    if (entry == QLatin1String(kCountryAll)) {
        shown = shownNames(context.rooms);
    } else if (entry == QLatin1String(kCountryQuokka)) {
        for (const RoomEntry& room : context.rooms) {
            if (room.isLocal())
                shown << room.shownName();
        }
    } else if (entry == context.favouritesEntry) {
        const QStringList all = shownNames(context.rooms);
        for (const QString& favourite : context.favourites) {
            const QString name = favourite.trimmed().toUpper();
            if (!name.isEmpty() && all.contains(name))
                shown << name;
        }
    } else {
        // Countries are held in lower case, so an entry "ES" must become "es" to match.
        const QString country = entry.toLower();
        for (const RoomEntry& room : context.rooms) {
            if (room.country == country)
                shown << room.shownName();
        }
    }
    // Added whatever the entry is, and before the final sort, so it takes its place in the order
    // and merges with a directory room of the same name.
    if (context.privileges.seesDevtestRoom(context.callsign))
        shown << QString::fromLatin1(kDevtestRoom);
    return distinctSorted(shown);
}

RoomBoxChoices choicesForEntry(const RoomBoxContext& context, const QString& entry, bool initialLoad)
{
    RoomBoxChoices choices;
    choices.autoStartRooms = autoStartRooms(context.rooms);
    choices.autoStartSelected = autoStartRoom(context.rooms, context.autoConnectRoom);
    choices.rooms = roomsShown(context, entry);
    // The auto-start room wins only where this entry shows it; a room the box does not hold
    // cannot be its selection.
    if (initialLoad && !choices.autoStartSelected.isEmpty() && choices.rooms.contains(choices.autoStartSelected))
        choices.selected = choices.autoStartSelected;
    else if (!choices.rooms.isEmpty())
        choices.selected = choices.rooms.front();
    return choices;
}

CountryChange countryChanged(const RoomBoxContext& context, const QString& entry)
{
    // Passing false keeps the auto-start room from being selected: with "ALPHA" and "BETA" shown,
    // "ALPHA" is entered even if "BETA" is the auto-start room.
    CountryChange change{choicesForEntry(context, entry, false), std::nullopt};
    // An empty selection, left when the entry shows no room, becomes nothing here.
    change.enter = roomToEnter(change.boxes.selected);
    return change;
}

} // namespace quokka
