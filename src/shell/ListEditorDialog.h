// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

class QListWidget;
class QPushButton;

namespace quokka {

class Texts;

// A modal editor of a list of names: what a subclass offers to add at the top left, the list below
// it, and Add, Remove, Remove All, Accept and Cancel down the right. Nothing reaches the owner
// until Accept, which hands the distinct names on and closes; Cancel and closing change nothing.
class ListEditorDialog : public QDialog {
    Q_OBJECT
public:
    using Accepted = std::function<void(const QStringList& names)>;

    // Shorter names are never added.
    static constexpr int kMinimumNameLength = 4;

    ListEditorDialog(const Texts& texts, const QString& title, const QString& listName, const QStringList& names,
                     const QString& iconPath, Accepted onAccepted, QWidget* parent);

    // The buttons' actions; Add is the subclass's.
    virtual void add() = 0;
    void remove();
    void removeAllNames();
    void acceptNames();
    void cancel();

    // The list as shown, duplicates included.
    QStringList listed() const;

    QListWidget* list() const { return list_; }
    QPushButton* addButton() const { return addButton_; }
    QPushButton* removeButton() const { return removeButton_; }
    QPushButton* removeAllButton() const { return removeAllButton_; }
    QPushButton* acceptButton() const { return acceptButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }

protected:
    // Appends `name` when it is long enough; false when it was not.
    bool append(const QString& name);

private:
    QListWidget* list_;
    QPushButton* addButton_;
    QPushButton* removeButton_;
    QPushButton* removeAllButton_;
    QPushButton* acceptButton_;
    QPushButton* cancelButton_;
    Accepted accepted_;
};

} // namespace quokka
