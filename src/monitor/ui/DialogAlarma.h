// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace quokka {

class Texts;

// The editor of the watched callsigns, opened from the bell button. Nothing it does reaches the
// running alarms until Accept, which hands the distinct callsigns to `aceptar` and closes; Cancel
// and closing the window change nothing.
class DialogAlarma : public QDialog {
    Q_OBJECT
public:
    using Accepted = std::function<void(const QStringList& callsigns)>;

    static constexpr int kMinimumCallLength = 4;

    DialogAlarma(const Texts& texts, const QString& title, const QStringList& watched, const QString& iconPath,
                 Accepted aceptar, QWidget* parent = nullptr);

    // The buttons' actions.
    void add();
    void remove();
    void delete_all();
    void aceptar();
    void cancel();

    // The list as shown, duplicates included.
    QStringList listed() const;

    QLineEdit* entry() const { return entry_; }
    QListWidget* list() const { return list_; }
    QPushButton* addButton() const { return addButton_; }
    QPushButton* removeButton() const { return removeButton_; }
    QPushButton* removeAllButton() const { return removeAllButton_; }
    QPushButton* acceptButton() const { return acceptButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }

private:
    QLineEdit* entry_;
    QListWidget* list_;
    QPushButton* addButton_;
    QPushButton* removeButton_;
    QPushButton* removeAllButton_;
    QPushButton* acceptButton_;
    QPushButton* cancelButton_;
    Accepted accepted_;
};

} // namespace quokka
