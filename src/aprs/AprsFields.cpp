// SPDX-License-Identifier: GPL-3.0-or-later
#include "aprs/AprsFields.h"

#include "config/Settings.h"

namespace quokka {

AprsFields aprsFieldsOf(const Settings& settings)
{
    AprsFields fields;
    fields.on = settings.chkbox_aprs_seteo == 1;
    fields.host = settings.aprshost;
    fields.port = settings.aprsport;
    fields.latitude = settings.aprslat;
    fields.longitude = settings.aprslon;
    fields.ssid = settings.aprssid;
    fields.interval = settings.aprs_interval_tot;
    return fields;
}

} // namespace quokka
