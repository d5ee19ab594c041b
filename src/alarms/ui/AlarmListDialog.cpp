// SPDX-License-Identifier: GPL-3.0-or-later
#include "alarms/ui/AlarmListDialog.h"

#include "config/lang/Texts.h"

#include <QLabel>
#include <QLineEdit>

namespace quokka {

// Adds one callsign entry field to the base list editor, which receives the watched list and the
// accept callback. Typed text is turned to upper case at each edit, and add() moves it from the
// field into the list.
AlarmListDialog::AlarmListDialog(const Texts& texts, const QString& title, const QStringList& watched,
                           const QString& iconPath, Accepted onAccepted, QWidget* parent)
    : ListEditorDialog(texts, title, QStringLiteral("alarmList"), watched, iconPath, std::move(onAccepted), parent)
    , entry_(new QLineEdit(this))
{
    auto* label = new QLabel(texts("TXT_LOG_CALL"), this);
    label->move(10, 15);
    entry_->setObjectName(QStringLiteral("alarmEntry"));
    entry_->setGeometry(87, 15, 130, 24);
    connect(entry_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString upper = text.toUpper();
        if (upper == text)
            return;
        // setText() puts the cursor at the end, so its position is kept for an edit in mid-word.
        // It does not emit textEdited, so the handler is not entered again.
        const int cursor = entry_->cursorPosition();
        entry_->setText(upper);
        entry_->setCursorPosition(cursor);
    });
}

void AlarmListDialog::add()
{
    // A text that append() refuses stays in the field for correction.
    if (!append(entry_->text()))
        return;
    entry_->clear();
    entry_->setFocus();
}

} // namespace quokka
