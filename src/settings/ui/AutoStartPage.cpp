// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ui/AutoStartPage.h"

#include "config/Settings.h"
#include "config/lang/Texts.h"
#include "settings/ui/Choosers.h"
#include "shell/WhiteLabel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

namespace quokka {

AutoStartPage::AutoStartPage(const Texts& texts, QWidget* parent)
    : QGroupBox(texts("TAB_AUTO_START"), parent)
    , combo_sala_auto_(makeChooser({}, this))
    , chkbox_auto_(new QCheckBox(texts("CHK_AUTO_START"), this))
{
    setObjectName(QStringLiteral("autoStartPage"));
    combo_sala_auto_->setMinimumWidth(180);
    auto* grid = new QGridLayout(this);
    grid->addWidget(whiteLabel(this, texts("SETTING_AUTO_ROOM")), 0, 0);
    grid->addWidget(combo_sala_auto_, 0, 1);
    grid->addWidget(chkbox_auto_, 1, 1);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(2, 1);
}

void AutoStartPage::load(const Settings& settings)
{
    // Shown before the directory has loaded, so that a save in the meantime keeps the room.
    showInChooser(combo_sala_auto_, settings.room_auto_seteo);
    chkbox_auto_->setChecked(settings.chkbox_auto_seteo == 1);
}

void AutoStartPage::setRooms(const QStringList& rooms, const QString& configuredRoom)
{
    const QSignalBlocker block(combo_sala_auto_);
    combo_sala_auto_->clear();
    combo_sala_auto_->addItems(rooms);
    selectIfOffered(combo_sala_auto_, configuredRoom);
}

void AutoStartPage::storeInto(Settings& values) const
{
    values.chkbox_auto_seteo = chkbox_auto_->isChecked() ? 1 : 0;
    values.room_auto_seteo = combo_sala_auto_->currentText().trimmed();
}

} // namespace quokka
