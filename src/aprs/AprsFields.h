// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

namespace quokka {

// What APRS reads from the APRS settings page, as the operator has it there right now (an unsaved
// edit counts). Texts as typed: the readers decide what is usable.
struct AprsFields {
    bool on = false;    // chkbox_aprs
    QString host;       // Aprs_Server
    QString port;       // Aprs_Port
    QString latitude;   // Aprs_lat, decimal degrees
    QString longitude;  // Aprs_lon
    QString ssid;       // Aprs_ssid
    QString interval;   // txt_aprs_inter, seconds
};

// Called on the GUI thread whenever APRS needs the fields.
using AprsFieldsProvider = std::function<AprsFields()>;

} // namespace quokka
