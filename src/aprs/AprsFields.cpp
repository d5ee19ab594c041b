// SPDX-License-Identifier: GPL-3.0-or-later
#include "aprs/AprsFields.h"

#include "config/Settings.h"

namespace quokka {

// Copies the seven APRS settings into a value of their own, texts unchanged, so a later edit of
// the settings does not reach it.
AprsFields aprsFieldsOf(const Settings& settings)
{
    AprsFields fields;
    fields.on = settings.aprsOn;
    fields.host = settings.aprsHost;
    fields.port = settings.aprsPort;
    fields.latitude = settings.aprsLatitude;
    fields.longitude = settings.aprsLongitude;
    fields.ssid = settings.aprsSsid;
    fields.interval = settings.aprsInterval;
    return fields;
}

} // namespace quokka
