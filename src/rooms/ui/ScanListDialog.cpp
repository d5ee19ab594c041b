// SPDX-License-Identifier: GPL-3.0-or-later
#include "rooms/ui/ScanListDialog.h"

#include <QComboBox>
#include <QFont>

namespace quokka {

// Adds a room chooser to the shared list editor: the base class receives the title, the initial
// rooms and the callback, and this class supplies the source of new names.
ScanListDialog::ScanListDialog(const Texts& texts, const QString& title, const QStringList& directoryRooms,
                             const QStringList& scanRooms, const QString& iconPath, Accepted onAccepted, QWidget* parent)
    : ListEditorDialog(texts, title, QStringLiteral("scanList"), scanRooms, iconPath, std::move(onAccepted), parent)
    , roomChoice_(new QComboBox(this))
{
    roomChoice_->setObjectName(QStringLiteral("scanRoomChoice"));
    roomChoice_->setEditable(false);
    roomChoice_->setFont(QFont(QStringLiteral("Helvetica"), 14));
    roomChoice_->setGeometry(5, 15, 200, 24);
    roomChoice_->addItems(directoryRooms);
}

void ScanListDialog::add()
{
    // Focus moves to the chooser only when append() returns true; otherwise it stays where it was.
    if (append(roomChoice_->currentText()))
        roomChoice_->setFocus();
}

} // namespace quokka
