// SPDX-License-Identifier: GPL-3.0-or-later
#include "rooms/DirectoryBoxes.h"

#include "rooms/CountryList.h"

namespace quokka {

// Fills all boxes from one context. The order matters: monitorFilter is made from countries, and
// rooms from countrySelected, so those are set first.
DirectoryBoxes boxesAfterLoad(const RoomBoxContext& context, bool initialLoad)
{
    DirectoryBoxes boxes;
    boxes.countries = countryList(context.rooms, context.favouritesEntry);
    boxes.countrySelected = QString::fromLatin1(kCountryAll);
    boxes.monitorFilter = monitorFilterList(boxes.countries);
    boxes.rooms = choicesForEntry(context, boxes.countrySelected, initialLoad);
    return boxes;
}

} // namespace quokka
