// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/ListEditorDialog.h"

class QLineEdit;

namespace quokka {

// The editor of the watched callsigns, opened from the bell button: a callsign typed in upper case
// and added to the list; Accept hands the distinct callsigns to `onAccepted`.
class AlarmListDialog : public ListEditorDialog {
    Q_OBJECT
public:
    static constexpr int kMinimumCallLength = kMinimumNameLength;

    AlarmListDialog(const Texts& texts, const QString& title, const QStringList& watched, const QString& iconPath,
                 Accepted onAccepted, QWidget* parent = nullptr);

    void add() override;

    QLineEdit* entry() const { return entry_; }

private:
    QLineEdit* entry_;
};

} // namespace quokka
