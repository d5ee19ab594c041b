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

SettingsPage::SettingsPage(const Texts& texts, const DeviceLists& devices, const QStringList& serialPortNames, QWidget* parent)
    : QWidget(parent)
    , texts_(texts)
    , pageTabs_(new QTabWidget(this))
    , general_(new GeneralPage(texts, devices))
    , platforms_(new PlatformsPage(texts))
    , rx_(new RxControlPage(texts, serialPortNames))
    , tx_(new TxControlPage(texts, serialPortNames))
    , aprs_(new AprsSettingsPage(texts))
    , auto_(new AutoStartPage(texts))
    , save_(new QPushButton(texts("SETTING_SAVE"), this))
{
    setObjectName(QStringLiteral("settingsPage"));
    pageTabs_->setObjectName(QStringLiteral("noteb"));
    pageTabs_->setFixedSize(640, 300);
    pageTabs_->addTab(general_, texts("TAB_GENERAL"));
    pageTabs_->addTab(platforms_, texts("TAB_PLATAF"));
    pageTabs_->addTab(rx_, texts("TAB_RXCTRL"));
    pageTabs_->addTab(tx_, texts("TAB_TXCTRL"));
    pageTabs_->addTab(aprs_, QStringLiteral("APRS"));
    pageTabs_->addTab(auto_, QStringLiteral("Auto"));

    save_->setObjectName(QStringLiteral("saveButton"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pageTabs_, 0, Qt::AlignLeft | Qt::AlignTop);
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
    form.rxCtrl = rx_->rxControlChooser()->currentText();
    form.rxPort = rx_->rxPortChooser()->currentText();
    form.txCtrl = tx_->txControlChooser()->currentText();
    form.txPort = tx_->txPortChooser()->currentText();
    form.autoStart = auto_->autoStartBox()->isChecked();
    form.autoRoom = auto_->autoRoomChooser()->currentText();
    form.aprsOn = aprs_->aprsOnBox()->isChecked();
    form.aprsHost = aprs_->serverEdit()->text();
    form.aprsPort = aprs_->portEdit()->text();
    form.aprsLatitude = aprs_->latitudeEdit()->text();
    form.aprsLongitude = aprs_->longitudeEdit()->text();
    form.aprsInterval = aprs_->intervalChooser()->currentText();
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
    pageTabs_->setCurrentWidget(page);
    control->setFocus(Qt::OtherFocusReason);
}

bool SettingsPage::validate(Dialogs& dialogs)
{
    const SaveProblem problem = validateSave(saveForm());
    if (problem == SaveProblem::None)
        return true;
    dialogs.showError(window(), texts_("BOX_ERROR"), texts_(saveProblemTextKey(problem)));
    switch (problem) {
    case SaveProblem::RxPortMissing: focusOn(rx_, rx_->rxPortChooser()); break;
    case SaveProblem::TxPortMissing: focusOn(tx_, tx_->txPortChooser()); break;
    case SaveProblem::AutoRoomMissing: focusOn(auto_, auto_->autoRoomChooser()); break;
    case SaveProblem::AprsIncomplete: pageTabs_->setCurrentWidget(aprs_); break;
    case SaveProblem::None: break;
    }
    return false;
}

} // namespace quokka
