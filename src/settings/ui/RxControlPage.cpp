// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ui/RxControlPage.h"

#include "config/Settings.h"
#include "config/lang/Texts.h"
#include "settings/ui/Choosers.h"
#include "shell/WhiteLabel.h"

#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

namespace quokka {
namespace {

QSpinBox* makeSpin(int low, int high, QWidget* parent)
{
    auto* spin = new QSpinBox(parent);
    spin->setRange(low, high);
    return spin;
}

} // namespace

RxControlPage::RxControlPage(const Texts& texts, const QStringList& puertos_com, QWidget* parent)
    : QGroupBox(texts("TAB_RXCTRL"), parent)
    , combo_rxctrl_(makeChooser({QStringLiteral("Manual"), QStringLiteral("VOX"), QStringLiteral("Serial CD"),
                                 QStringLiteral("Serial CTS"), QStringLiteral("Serial DSR")},
                                this))
    , vox_threshold_(makeSpin(1, 32767, this))
    , vox_delay_(makeSpin(1, 500, this))
    , vox_return_(makeSpin(1, 50, this))
    , combo_rs232_rx_(makeChooser(puertos_com, this))
{
    setObjectName(QStringLiteral("rxControlPage"));
    auto* grid = new QGridLayout(this);
    int row = 0;
    for (const auto& [caption, control] : {std::pair<QString, QWidget*>{texts("SETTING_RXCTRL"), combo_rxctrl_},
                                           {texts("STRING_VOX_THRESHOLD"), vox_threshold_},
                                           {texts("STRING_VOX_DELAY"), vox_delay_},
                                           {texts("STRING_VOX_RETURN"), vox_return_},
                                           {texts("SETTING_SERIAL_PORT"), combo_rs232_rx_}}) {
        grid->addWidget(whiteLabel(this, caption), row, 0);
        grid->addWidget(control, row++, 1);
    }
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(2, 1);
    connect(combo_rxctrl_, &QComboBox::activated, this, &RxControlPage::combo_rxctrl_changed);
}

void RxControlPage::combo_rxctrl_changed()
{
    const QString control = combo_rxctrl_->currentText();
    bool vox = false;
    bool serial = false;
    if (control == QLatin1String("VOX"))
        vox = true;
    else if (control.startsWith(QLatin1String("Serial")))
        serial = true;
    else if (control != QLatin1String("Manual"))
        return; // an unknown choice leaves the controls as they are
    for (QWidget* spin : {static_cast<QWidget*>(vox_threshold_), static_cast<QWidget*>(vox_delay_),
                          static_cast<QWidget*>(vox_return_)})
        spin->setEnabled(vox);
    combo_rs232_rx_->setEnabled(serial);
}

void RxControlPage::load(const Settings& settings)
{
    applyReloaded(settings);
    selectIfOffered(combo_rs232_rx_, settings.rxctrl_port_seteo);
}

void RxControlPage::applyReloaded(const Settings& settings)
{
    showInChooser(combo_rxctrl_, settings.rxctrl_seteo);
    combo_rxctrl_changed();
    vox_threshold_->setValue(settings.threshold_seteo);
    vox_delay_->setValue(settings.delay_seteo);
    vox_return_->setValue(settings.return_seteo);
}

void RxControlPage::storeInto(Settings& values) const
{
    values.rxctrl_seteo = combo_rxctrl_->currentText();
    values.threshold_seteo = vox_threshold_->value();
    values.delay_seteo = vox_delay_->value();
    values.return_seteo = vox_return_->value();
    values.rxctrl_port_seteo = values.rxctrl_seteo.startsWith(QLatin1String("Serial")) ? combo_rs232_rx_->currentText() : QString();
}

} // namespace quokka
