// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ui/AprsSettingsPage.h"

#include "config/Settings.h"
#include "config/lang/Texts.h"
#include "settings/ui/Choosers.h"
#include "shell/WhiteLabel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace quokka {

// Lays out the APRS fields in a grid and copies them from and to a Settings object. load() fills
// the widgets and storeInto() reads them back as text, without checking range or format, so a port
// or latitude comes out as typed apart from outer spaces. storeInto() assigns only the APRS
// members and leaves the rest of the object as it was.
AprsSettingsPage::AprsSettingsPage(const Texts& texts, QWidget* parent)
    : QGroupBox(texts("TAB_APRS"), parent)
    , aprsOnBox_(new QCheckBox(QStringLiteral("APRS ON"), this))
    , serverEdit_(new QLineEdit(this))
    , portEdit_(new QLineEdit(this))
    , latitudeEdit_(new QLineEdit(this))
    , longitudeEdit_(new QLineEdit(this))
    , ssidEdit_(new QLineEdit(this))
    , intervalChooser_(makeChooser({QStringLiteral("60"), QStringLiteral("90"), QStringLiteral("120"), QStringLiteral("150"),
                                   QStringLiteral("180"), QStringLiteral("210"), QStringLiteral("240"), QStringLiteral("270"),
                                   QStringLiteral("300"), QStringLiteral("600")},
                                  this))
{
    setObjectName(QStringLiteral("aprsPage"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(aprsOnBox_, 0, 1);
    int row = 1;
    // Places one line of the form: caption in column 0, control in column 1 and, if given, a note
    // in column 2. row is captured by reference and advances with each call, so the order of the
    // calls is the order on screen: the host lands in row 1, below the checkbox, and the interval
    // in row 6.
    auto add = [&](const QString& caption, QWidget* control, const QString& note = {}) {
        grid->addWidget(whiteLabel(this, caption), row, 0);
        grid->addWidget(control, row, 1);
        if (!note.isEmpty())
            grid->addWidget(whiteLabel(this, note), row, 2);
        ++row;
    };
    add(QStringLiteral("Host"), serverEdit_);
    add(QStringLiteral("Port"), portEdit_);
    add(texts("APRS_LAT"), latitudeEdit_, texts("APRS_GRADOS"));
    add(texts("APRS_LON"), longitudeEdit_, texts("APRS_GRADOS"));
    add(QStringLiteral("SSID"), ssidEdit_);
    add(texts("APRS_INTERVAL"), intervalChooser_);
    // row is now 7, the first empty one. Giving it and the unused column 3 all the stretch keeps
    // the controls together at the top left.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(3, 1);
}

void AprsSettingsPage::load(const Settings& settings)
{
    aprsOnBox_->setChecked(settings.aprsOn);
    serverEdit_->setText(settings.aprsHost);
    portEdit_->setText(settings.aprsPort);
    latitudeEdit_->setText(settings.aprsLatitude);
    longitudeEdit_->setText(settings.aprsLongitude);
    ssidEdit_->setText(settings.aprsSsid);
    showInChooser(intervalChooser_, settings.aprsInterval);
}

void AprsSettingsPage::storeInto(Settings& values) const
{
    values.aprsOn = aprsOnBox_->isChecked() ? 1 : 0;
    // Only spaces at the two ends are removed; a field holding nothing but spaces is stored as an
    // empty string.
    values.aprsHost = serverEdit_->text().trimmed();
    values.aprsPort = portEdit_->text().trimmed();
    values.aprsLatitude = latitudeEdit_->text().trimmed();
    values.aprsLongitude = longitudeEdit_->text().trimmed();
    values.aprsSsid = ssidEdit_->text().trimmed();
    // Stored as the text shown, for example "60", not as an index into the choices.
    values.aprsInterval = intervalChooser_->currentText().trimmed();
}

} // namespace quokka
