// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

class QComboBox;
class QListWidget;
class QPushButton;

namespace quokka {

class Texts;

// The editor of the scan list, opened from the SCAN button's menu. Nothing it does reaches the
// scanner until Accept, which hands the distinct rooms to `aceptar` and closes; Cancel and closing
// the window change nothing.
class DialogScanneo : public QDialog {
    Q_OBJECT
public:
    using Accepted = std::function<void(const QStringList& rooms)>;

    // Shorter names are not rooms one scans (the empty first choice among them).
    static constexpr int kMinimumRoomLength = 4;

    // `directoryRooms`: the auto-start box's choices (an empty name, then every room).
    DialogScanneo(const Texts& texts, const QString& title, const QStringList& directoryRooms,
                  const QStringList& scanRooms, const QString& iconPath, Accepted aceptar, QWidget* parent = nullptr);

    void add();
    void remove();
    void delete_all();
    void aceptar();
    void cancel();

    // The list as shown, duplicates included.
    QStringList listed() const;

    QComboBox* roomChoice() const { return roomChoice_; }
    QListWidget* list() const { return list_; }

private:
    QComboBox* roomChoice_;
    QListWidget* list_;
    Accepted accepted_;
};

} // namespace quokka
