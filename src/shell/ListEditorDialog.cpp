// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ListEditorDialog.h"

#include "config/lang/Texts.h"

#include <QFont>
#include <QIcon>
#include <QListWidget>
#include <QPushButton>
#include <memory>

namespace quokka {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 270;
constexpr int kButtonX = 235;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 26;

QPushButton* makeButton(const QString& text, int y, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setGeometry(kButtonX, y, kButtonWidth, kButtonHeight);
    // Return in the entry must not press a button of the dialog (Accept least of all).
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

ListEditorDialog::ListEditorDialog(const Texts& texts, const QString& title, const QString& listName,
                                   const QStringList& names, const QString& iconPath, Accepted onAccepted, QWidget* parent)
    : QDialog(parent)
    , list_(new QListWidget(this))
    , addButton_(makeButton(texts("BTN_LOG_ADD"), 15, this))
    , removeButton_(makeButton(texts("BTN_LOG_DEL"), 50, this))
    , removeAllButton_(makeButton(texts("BTN_LOG_DEL_ALL"), 85, this))
    , acceptButton_(makeButton(texts("MY_BTN_ACEPT"), 195, this))
    , cancelButton_(makeButton(texts("MY_BTN_CANCEL"), 230, this))
    , accepted_(std::move(onAccepted))
{
    setWindowTitle(title);
    setWindowIcon(QIcon(iconPath));
    setModal(true);
    setFixedSize(kWidth, kHeight);
    if (parent)
        move(parent->geometry().topLeft() + QPoint(110, 75));

    list_->setObjectName(listName);
    list_->setGeometry(1, 40, 225, kHeight - 45);
    list_->setFont(QFont(QStringLiteral("Helvetica"), 13, QFont::Bold));
    list_->setStyleSheet(QStringLiteral("QListWidget::item:selected { color: black; background-color: yellow; }"));
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list_->addItems(names);
    list_->setFocus();

    // add() is the subclass's: called through a lambda, it is looked up when clicked, not now.
    connect(addButton_, &QPushButton::clicked, this, [this] { add(); });
    connect(removeButton_, &QPushButton::clicked, this, &ListEditorDialog::remove);
    connect(removeAllButton_, &QPushButton::clicked, this, &ListEditorDialog::removeAllNames);
    connect(acceptButton_, &QPushButton::clicked, this, &ListEditorDialog::acceptNames);
    connect(cancelButton_, &QPushButton::clicked, this, &ListEditorDialog::cancel);
}

bool ListEditorDialog::append(const QString& name)
{
    if (name.size() < kMinimumNameLength)
        return false;
    list_->addItem(name);
    return true;
}

void ListEditorDialog::remove()
{
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty())
        return;
    std::unique_ptr<QListWidgetItem> taken(list_->takeItem(list_->row(selected.first())));
}

void ListEditorDialog::removeAllNames()
{
    list_->clear();
}

void ListEditorDialog::acceptNames()
{
    QStringList names = listed();
    names.removeDuplicates();
    if (accepted_)
        accepted_(names);
    accept();
}

void ListEditorDialog::cancel()
{
    reject();
}

QStringList ListEditorDialog::listed() const
{
    QStringList names;
    for (int row = 0; row < list_->count(); ++row)
        names.append(list_->item(row)->text());
    return names;
}

} // namespace quokka
