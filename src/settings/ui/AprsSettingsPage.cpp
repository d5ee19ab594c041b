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
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(3, 1);
}

void AprsSettingsPage::load(const Settings& settings)
{
    aprsOnBox_->setChecked(settings.chkbox_aprs_seteo == 1);
    serverEdit_->setText(settings.aprshost);
    portEdit_->setText(settings.aprsport);
    latitudeEdit_->setText(settings.aprslat);
    longitudeEdit_->setText(settings.aprslon);
    ssidEdit_->setText(settings.aprssid);
    showInChooser(intervalChooser_, settings.aprs_interval_tot);
}

void AprsSettingsPage::storeInto(Settings& values) const
{
    values.chkbox_aprs_seteo = aprsOnBox_->isChecked() ? 1 : 0;
    values.aprshost = serverEdit_->text().trimmed();
    values.aprsport = portEdit_->text().trimmed();
    values.aprslat = latitudeEdit_->text().trimmed();
    values.aprslon = longitudeEdit_->text().trimmed();
    values.aprssid = ssidEdit_->text().trimmed();
    values.aprs_interval_tot = intervalChooser_->currentText().trimmed();
}

} // namespace quokka
