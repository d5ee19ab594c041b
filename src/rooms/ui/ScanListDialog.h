// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/ListEditorDialog.h"

class QComboBox;

namespace quokka {

// The editor of the scan list, opened from the SCAN button's menu: a room chosen among the
// directory's and added to the list; Accept hands the distinct rooms to `onAccepted`.
class ScanListDialog : public ListEditorDialog {
    Q_OBJECT
public:
    // Shorter names are not rooms one scans (the empty first choice among them).
    static constexpr int kMinimumRoomLength = kMinimumNameLength;

    // `directoryRooms`: the auto-start box's choices (an empty name, then every room).
    ScanListDialog(const Texts& texts, const QString& title, const QStringList& directoryRooms,
                  const QStringList& scanRooms, const QString& iconPath, Accepted onAccepted, QWidget* parent = nullptr);

    void add() override;

    QComboBox* roomChoice() const { return roomChoice_; }

private:
    QComboBox* roomChoice_;
};

} // namespace quokka
