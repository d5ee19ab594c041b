// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ui/SettingsPage.h"

#include "shell/Dialogs.h"
#include "config/Settings.h"
#include "config/lang/Texts.h"
#include "settings/ui/AprsSettingsPage.h"
#include "settings/ui/AutoStartPage.h"
#include "settings/ui/GeneralPage.h"
#include "settings/ui/PlatformsPage.h"
#include "settings/ui/RxControlPage.h"
#include "settings/ui/TxControlPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quokka {

SettingsPage::SettingsPage(const Texts& texts, const DeviceLists& devices, const QStringList& puertos_com, QWidget* parent)
    : QWidget(parent)
    , texts_(texts)
    , noteb_(new QTabWidget(this))
    , general_(new GeneralPage(texts, devices))
    , platforms_(new PlatformsPage(texts))
    , rx_(new RxControlPage(texts, puertos_com))
    , tx_(new TxControlPage(texts, puertos_com))
    , aprs_(new AprsSettingsPage(texts))
    , auto_(new AutoStartPage(texts))
    , save_(new QPushButton(texts("SETTING_SAVE"), this))
{
    setObjectName(QStringLiteral("settingsPage"));
    noteb_->setObjectName(QStringLiteral("noteb"));
    noteb_->setFixedSize(640, 300);
    noteb_->addTab(general_, texts("TAB_GENERAL"));
    noteb_->addTab(platforms_, texts("TAB_PLATAF"));
    noteb_->addTab(rx_, texts("TAB_RXCTRL"));
    noteb_->addTab(tx_, texts("TAB_TXCTRL"));
    noteb_->addTab(aprs_, QStringLiteral("APRS"));
    noteb_->addTab(auto_, QStringLiteral("Auto"));

    save_->setObjectName(QStringLiteral("saveButton"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(noteb_, 0, Qt::AlignLeft | Qt::AlignTop);
    // Under the notebook's right end.
    auto* saveRow = new QHBoxLayout;
    saveRow->addStretch();
    saveRow->addWidget(save_);
    auto* saveArea = new QWidget(this);
    saveArea->setFixedWidth(640);
    saveArea->setLayout(saveRow);
    saveRow->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(saveArea, 0, Qt::AlignLeft);
    layout->addStretch();
    connect(save_, &QPushButton::clicked, this, &SettingsPage::saveRequested);
}

void SettingsPage::load(const Settings& settings)
{
    general_->load(settings);
    platforms_->load(settings);
    rx_->load(settings);
    tx_->load(settings);
    aprs_->load(settings);
    auto_->load(settings);
}

void SettingsPage::applyReloaded(const Settings& settings)
{
    general_->applyReloaded(settings);
    rx_->applyReloaded(settings);
    tx_->applyReloaded(settings);
}

SaveForm SettingsPage::saveForm() const
{
    SaveForm form;
    form.rxCtrl = rx_->combo_rxctrl()->currentText();
    form.rxPort = rx_->combo_rs232_rx()->currentText();
    form.txCtrl = tx_->combo_txctrl()->currentText();
    form.txPort = tx_->combo_rs232_tx()->currentText();
    form.autoStart = auto_->chkbox_auto()->isChecked();
    form.autoRoom = auto_->combo_sala_auto()->currentText();
    form.aprsOn = aprs_->chkbox_aprs()->isChecked();
    form.aprsHost = aprs_->Aprs_Server()->text();
    form.aprsPort = aprs_->Aprs_Port()->text();
    form.aprsLatitude = aprs_->Aprs_lat()->text();
    form.aprsLongitude = aprs_->Aprs_lon()->text();
    form.aprsInterval = aprs_->txt_aprs_inter()->currentText();
    return form;
}

Settings SettingsPage::valuesToStore(const Settings& inForce) const
{
    Settings values = inForce;
    general_->storeInto(values);
    platforms_->storeInto(values);
    rx_->storeInto(values);
    tx_->storeInto(values);
    auto_->storeInto(values);
    aprs_->storeInto(values);
    return values;
}

void SettingsPage::focusOn(QWidget* page, QWidget* control)
{
    // The control can only take the focus on the page that is shown.
    noteb_->setCurrentWidget(page);
    control->setFocus(Qt::OtherFocusReason);
}

bool SettingsPage::validate(Dialogs& dialogs)
{
    const SaveProblem problem = validateSave(saveForm());
    if (problem == SaveProblem::None)
        return true;
    dialogs.showError(window(), QStringLiteral("Error"), texts_(saveProblemTextKey(problem)));
    switch (problem) {
    case SaveProblem::RxPortMissing: focusOn(rx_, rx_->combo_rs232_rx()); break;
    case SaveProblem::TxPortMissing: focusOn(tx_, tx_->combo_rs232_tx()); break;
    case SaveProblem::AutoRoomMissing: focusOn(auto_, auto_->combo_sala_auto()); break;
    case SaveProblem::AprsIncomplete: noteb_->setCurrentWidget(aprs_); break;
    case SaveProblem::None: break;
    }
    return false;
}

} // namespace quokka
