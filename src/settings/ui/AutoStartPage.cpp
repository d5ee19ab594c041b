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

// Shows the auto-start switch and a room chooser whose entries can arrive later than the settings.
// load() shows the configured room, setRooms() replaces the entries, and storeInto() takes
// whatever text the chooser holds at that moment.
AutoStartPage::AutoStartPage(const Texts& texts, QWidget* parent)
    : QGroupBox(texts("TAB_AUTO_START"), parent)
    , autoRoomChooser_(makeChooser({}, this))
    , autoStartBox_(new QCheckBox(texts("CHK_AUTO_START"), this))
{
    setObjectName(QStringLiteral("autoStartPage"));
    autoRoomChooser_->setMinimumWidth(180);
    auto* grid = new QGridLayout(this);
    grid->addWidget(whiteLabel(this, texts("SETTING_AUTO_ROOM")), 0, 0);
    grid->addWidget(autoRoomChooser_, 0, 1);
    grid->addWidget(autoStartBox_, 1, 1);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(2, 1);
}

void AutoStartPage::load(const Settings& settings)
{
    // Shown before the directory has loaded, so that a save in the meantime keeps the room.
    showInChooser(autoRoomChooser_, settings.autoConnectRoom);
    autoStartBox_->setChecked(settings.autoConnect);
}

void AutoStartPage::setRooms(const QStringList& rooms, const QString& configuredRoom)
{
    // clear() and addItems() move the current index on their way; the blocker keeps those passing
    // values from slots connected to the chooser.
    const QSignalBlocker block(autoRoomChooser_);
    autoRoomChooser_->clear();
    autoRoomChooser_->addItems(rooms);
    // Needed after the refill, because adding items to an empty combo box selects the first one by
    // itself.
    selectIfOffered(autoRoomChooser_, configuredRoom);
}

void AutoStartPage::storeInto(Settings& values) const
{
    values.autoConnect = autoStartBox_->isChecked() ? 1 : 0;
    // An emptied chooser is stored as an empty room name.
    values.autoConnectRoom = autoRoomChooser_->currentText().trimmed();
}

} // namespace quokka
