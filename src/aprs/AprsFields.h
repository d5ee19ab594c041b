// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

namespace quokka {

// What APRS reads from the APRS settings page, as the operator has it there right now (an unsaved
// edit counts). Texts as typed: the readers decide what is usable.
struct AprsFields {
    bool on = false;    // aprsOnBox
    QString host;       // serverEdit
    QString port;       // portEdit
    QString latitude;   // latitudeEdit, decimal degrees
    QString longitude;  // longitudeEdit
    QString ssid;       // ssidEdit
    QString interval;   // intervalChooser, seconds
};

// Called on the GUI thread whenever APRS needs the fields.
using AprsFieldsProvider = std::function<AprsFields()>;

} // namespace quokka
