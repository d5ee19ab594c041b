// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ui/TxControlPage.h"

#include "config/Settings.h"
#include "config/lang/Texts.h"
#include "settings/ui/Choosers.h"
#include "shell/WhiteLabel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

namespace quokka {

TxControlPage::TxControlPage(const Texts& texts, const QStringList& ports, QWidget* parent)
    : QGroupBox(texts("TAB_TXCTRL"), parent)
    , combo_txctrl_(makeChooser({QStringLiteral("Manual"), QStringLiteral("Serial RTS"), QStringLiteral("Serial DTR")}, this))
    , combo_rs232_tx_(makeChooser(ports, this))
    , chkbox_ptt_(new QCheckBox(texts("SETTING_KEY_CTRL"), this))
    , combo_tot_(makeChooser({QStringLiteral("60"), QStringLiteral("120"), QStringLiteral("180"), QStringLiteral("240"),
                              QStringLiteral("300")},
                             this))
{
    setObjectName(QStringLiteral("txControlPage"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(whiteLabel(this, texts("SETTING_TXCTRL")), 0, 0);
    grid->addWidget(combo_txctrl_, 0, 1);
    grid->addWidget(whiteLabel(this, texts("SETTING_SERIAL_PORT")), 1, 0);
    grid->addWidget(combo_rs232_tx_, 1, 1);
    grid->addWidget(chkbox_ptt_, 2, 1);
    grid->addWidget(whiteLabel(this, texts("SETTING_TOT")), 3, 0);
    grid->addWidget(combo_tot_, 3, 1);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(2, 1);
    connect(combo_txctrl_, &QComboBox::activated, this, &TxControlPage::combo_txctrl_changed);
}

void TxControlPage::combo_txctrl_changed()
{
    combo_rs232_tx_->setEnabled(combo_txctrl_->currentText() != QLatin1String("Manual"));
}

void TxControlPage::load(const Settings& settings)
{
    applyReloaded(settings);
    selectIfOffered(combo_rs232_tx_, settings.txctrl_port_seteo);
    chkbox_ptt_->setChecked(settings.key_ptt == 1);
}

void TxControlPage::applyReloaded(const Settings& settings)
{
    showInChooser(combo_txctrl_, settings.txctrl_seteo);
    combo_txctrl_changed();
    showInChooser(combo_tot_, settings.txctrl_tot);
}

void TxControlPage::storeInto(Settings& values) const
{
    values.txctrl_seteo = combo_txctrl_->currentText();
    values.key_ptt = chkbox_ptt_->isChecked() ? 1 : 0;
    values.txctrl_port_seteo =
        values.txctrl_seteo.startsWith(QLatin1String("Serial")) ? combo_rs232_tx_->currentText() : QString();
    values.txctrl_tot = combo_tot_->currentText();
}

} // namespace quokka
