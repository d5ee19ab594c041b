// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/Dialogs.h"

#include <QMessageBox>

namespace quokka {

// Puts the dialog calls onto Qt's message boxes, each of which blocks its caller until the
// operator closes it.
void QtDialogs::showError(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox::critical(parent, title, text);
}

void QtDialogs::showInfo(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox::information(parent, title, text);
}

// Only Yes gives true; dismissing the box with Escape counts as No.
bool QtDialogs::askYesNo(QWidget* parent, const QString& title, const QString& text)
{
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

} // namespace quokka
