// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/AprsSettingsFields.h"

#include "settings/ui/AprsSettingsPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace quokka {

// Copies the page's widgets into a plain value at the moment of the call, unsaved edits included;
// texts are taken as typed, with no trimming or range check.
AprsFields readAprsFields(const AprsSettingsPage& page)
{
    AprsFields fields;
    fields.on = page.aprsOnBox()->isChecked();
    fields.host = page.serverEdit()->text();
    fields.port = page.portEdit()->text();
    fields.latitude = page.latitudeEdit()->text();
    fields.longitude = page.longitudeEdit()->text();
    fields.ssid = page.ssidEdit()->text();
    // The shown text, not the index.
    fields.interval = page.intervalChooser()->currentText();
    return fields;
}

} // namespace quokka
