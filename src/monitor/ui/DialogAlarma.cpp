// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitor/ui/DialogAlarma.h"

#include "config/lang/Texts.h"

#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <memory>

namespace quokka {
namespace {

// Lays out a fixed-size modal dialog for editing a list of callsigns and wires its buttons to the
// methods below. The list widget itself is the working copy: add, remove and delete_all change
// only its items. aceptar reads it through listed, drops duplicates and passes the result to the
// callback, while cancel closes without calling it.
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

DialogAlarma::DialogAlarma(const Texts& texts, const QString& title, const QStringList& watched,
                           const QString& iconPath, Accepted aceptar, QWidget* parent)
    : QDialog(parent)
    , entry_(new QLineEdit(this))
    , list_(new QListWidget(this))
    , addButton_(makeButton(texts("BTN_LOG_ADD"), 15, this))
    , removeButton_(makeButton(texts("BTN_LOG_DEL"), 50, this))
    , removeAllButton_(makeButton(texts("BTN_LOG_DEL_ALL"), 85, this))
    , acceptButton_(makeButton(texts("MY_BTN_ACEPT"), 195, this))
    , cancelButton_(makeButton(texts("MY_BTN_CANCEL"), 230, this))
    , accepted_(std::move(aceptar))
{
    setWindowTitle(title);
    setWindowIcon(QIcon(iconPath));
    setModal(true);
    setFixedSize(kWidth, kHeight);
    // The offset is taken from the parent's top left corner; without a parent the position is left
    // to the platform.
    if (parent)
        move(parent->geometry().topLeft() + QPoint(110, 75));

    auto* label = new QLabel(texts("TXT_LOG_CALL"), this);
    label->move(10, 15);
    entry_->setObjectName(QStringLiteral("alarmEntry"));
    entry_->setGeometry(87, 15, 130, 24);
    // textEdited fires for the user's typing but not for setText, so writing the upper-case text
    // back does not re-enter this handler.
    connect(entry_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString upper = text.toUpper();
        if (upper == text)
            return;
        // setText moves the cursor to the end, so its place is saved first; otherwise a letter
        // typed mid-word would send the cursor away.
        const int cursor = entry_->cursorPosition();
        entry_->setText(upper);
        entry_->setCursorPosition(cursor);
    });

    list_->setObjectName(QStringLiteral("alarmList"));
    // With a height of 270 the list is 225 high and ends at 265, leaving 5 pixels below.
    list_->setGeometry(1, 40, 225, kHeight - 45);
    list_->setFont(QFont(QStringLiteral("Helvetica"), 13, QFont::Bold));
    list_->setStyleSheet(QStringLiteral("QListWidget::item:selected { color: black; background-color: yellow; }"));
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list_->addItems(watched);
    list_->setFocus();

    connect(addButton_, &QPushButton::clicked, this, &DialogAlarma::add);
    connect(removeButton_, &QPushButton::clicked, this, &DialogAlarma::remove);
    connect(removeAllButton_, &QPushButton::clicked, this, &DialogAlarma::delete_all);
    connect(acceptButton_, &QPushButton::clicked, this, &DialogAlarma::aceptar);
    connect(cancelButton_, &QPushButton::clicked, this, &DialogAlarma::cancel);
}

void DialogAlarma::add()
{
    const QString call = entry_->text();
    // "EA1" is refused silently and stays in the entry for completion; "EA1A" is added. Neither
    // blanks nor duplicates are checked here.
    if (call.size() < kMinimumCallLength)
        return;
    list_->addItem(call);
    entry_->clear();
    entry_->setFocus();
}

void DialogAlarma::remove()
{
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty())
        return;
    // takeItem hands ownership to the caller, so the unique_ptr deletes the removed item on
    // leaving the function.
    std::unique_ptr<QListWidgetItem> taken(list_->takeItem(list_->row(selected.first())));
}

void DialogAlarma::delete_all()
{
    list_->clear();
}

void DialogAlarma::aceptar()
{
    QStringList calls = listed();
    calls.removeDuplicates();
    // The callback may be empty; the dialog closes either way, and the callback runs before
    // accept.
    if (accepted_)
        accepted_(calls);
    accept();
}

void DialogAlarma::cancel()
{
    reject();
}

QStringList DialogAlarma::listed() const
{
    QStringList calls;
    for (int row = 0; row < list_->count(); ++row)
        calls.append(list_->item(row)->text());
    return calls;
}

} // namespace quokka
