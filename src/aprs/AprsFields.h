// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

namespace quokka {

struct Settings;

// What APRS reads from the APRS settings, as the operator has them on the page right now (an
// unsaved edit counts). Texts as typed: the readers decide what is usable.
struct AprsFields {
    bool on = false;    // chkbox_aprs
    QString host;
    QString port;
    QString latitude;   // decimal degrees
    QString longitude;
    QString ssid;
    QString interval;   // seconds
};

// Called on the GUI thread whenever APRS needs the fields.
using AprsFieldsProvider = std::function<AprsFields()>;

// The APRS fields of a draft of the settings.
AprsFields aprsFieldsOf(const Settings& settings);

} // namespace quokka
