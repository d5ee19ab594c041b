// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/AprsSettingsFields.h"

#include "settings/ui/AprsSettingsPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace quokka {

AprsFields readAprsFields(const AprsSettingsPage& page)
{
    AprsFields fields;
    fields.on = page.chkbox_aprs()->isChecked();
    fields.host = page.Aprs_Server()->text();
    fields.port = page.Aprs_Port()->text();
    fields.latitude = page.Aprs_lat()->text();
    fields.longitude = page.Aprs_lon()->text();
    fields.ssid = page.Aprs_ssid()->text();
    fields.interval = page.txt_aprs_inter()->currentText();
    return fields;
}

} // namespace quokka
