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
    , chkbox_aprs_(new QCheckBox(QStringLiteral("APRS ON"), this))
    , Aprs_Server_(new QLineEdit(this))
    , Aprs_Port_(new QLineEdit(this))
    , Aprs_lat_(new QLineEdit(this))
    , Aprs_lon_(new QLineEdit(this))
    , Aprs_ssid_(new QLineEdit(this))
    , txt_aprs_inter_(makeChooser({QStringLiteral("60"), QStringLiteral("90"), QStringLiteral("120"), QStringLiteral("150"),
                                   QStringLiteral("180"), QStringLiteral("210"), QStringLiteral("240"), QStringLiteral("270"),
                                   QStringLiteral("300"), QStringLiteral("600")},
                                  this))
{
    setObjectName(QStringLiteral("aprsPage"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(chkbox_aprs_, 0, 1);
    int row = 1;
    auto add = [&](const QString& caption, QWidget* control, const QString& note = {}) {
        grid->addWidget(whiteLabel(this, caption), row, 0);
        grid->addWidget(control, row, 1);
        if (!note.isEmpty())
            grid->addWidget(whiteLabel(this, note), row, 2);
        ++row;
    };
    add(QStringLiteral("Host"), Aprs_Server_);
    add(QStringLiteral("Port"), Aprs_Port_);
    add(texts("APRS_LAT"), Aprs_lat_, texts("APRS_GRADOS"));
    add(texts("APRS_LON"), Aprs_lon_, texts("APRS_GRADOS"));
    add(QStringLiteral("SSID"), Aprs_ssid_);
    add(texts("APRS_INTERVAL"), txt_aprs_inter_);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(3, 1);
}

void AprsSettingsPage::load(const Settings& settings)
{
    chkbox_aprs_->setChecked(settings.chkbox_aprs_seteo == 1);
    Aprs_Server_->setText(settings.aprshost);
    Aprs_Port_->setText(settings.aprsport);
    Aprs_lat_->setText(settings.aprslat);
    Aprs_lon_->setText(settings.aprslon);
    Aprs_ssid_->setText(settings.aprssid);
    showInChooser(txt_aprs_inter_, settings.aprs_interval_tot);
}

void AprsSettingsPage::storeInto(Settings& values) const
{
    values.chkbox_aprs_seteo = chkbox_aprs_->isChecked() ? 1 : 0;
    values.aprshost = Aprs_Server_->text().trimmed();
    values.aprsport = Aprs_Port_->text().trimmed();
    values.aprslat = Aprs_lat_->text().trimmed();
    values.aprslon = Aprs_lon_->text().trimmed();
    values.aprssid = Aprs_ssid_->text().trimmed();
    values.aprs_interval_tot = txt_aprs_inter_->currentText().trimmed();
}

} // namespace quokka
