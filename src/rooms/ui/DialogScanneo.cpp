// SPDX-License-Identifier: GPL-3.0-or-later
#include "rooms/ui/DialogScanneo.h"

#include "config/lang/Texts.h"

#include <QComboBox>
#include <QFont>
#include <QIcon>
#include <QListWidget>
#include <QPushButton>
#include <memory>

namespace quokka {
namespace {

// Builds a fixed-size modal editor in which the list widget itself is the working copy: the
// buttons add, remove or clear rows there and touch nothing else. Accepting reads the rows back
// through listed(), drops duplicates, calls the callback and then closes the dialog; cancelling
// closes it without that call. The widgets belong to the dialog through their Qt parent, so
// nothing here deletes them.
constexpr int kWidth = 320;
constexpr int kHeight = 270;
constexpr int kButtonX = 235;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 26;

// Auto-default is switched off because a push button inside a QDialog would otherwise react to
// Enter, which could add or delete a room unasked.
QPushButton* makeButton(const QString& text, int y, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setGeometry(kButtonX, y, kButtonWidth, kButtonHeight);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

DialogScanneo::DialogScanneo(const Texts& texts, const QString& title, const QStringList& directoryRooms,
                             const QStringList& scanRooms, const QString& iconPath, Accepted aceptar, QWidget* parent)
    : QDialog(parent), roomChoice_(new QComboBox(this)), list_(new QListWidget(this)), accepted_(std::move(aceptar))
{
    setWindowTitle(title);
    setWindowIcon(QIcon(iconPath));
    setModal(true);
    setFixedSize(kWidth, kHeight);
    if (parent)
        move(parent->geometry().topLeft() + QPoint(110, 75));

    roomChoice_->setObjectName(QStringLiteral("scanRoomChoice"));
    roomChoice_->setEditable(false);
    roomChoice_->setFont(QFont(QStringLiteral("Helvetica"), 14));
    roomChoice_->setGeometry(5, 15, 200, 24);
    roomChoice_->addItems(directoryRooms);

    list_->setObjectName(QStringLiteral("scanList"));
    // The height is 270 - 45 = 225, so the list ends at y = 265, 5 pixels above the bottom edge.
    list_->setGeometry(1, 40, 225, kHeight - 45);
    list_->setFont(QFont(QStringLiteral("Helvetica"), 13, QFont::Bold));
    list_->setStyleSheet(QStringLiteral("QListWidget::item:selected { color: black; background-color: yellow; }"));
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list_->addItems(scanRooms);
    list_->setFocus();

    connect(makeButton(texts("BTN_LOG_ADD"), 15, this), &QPushButton::clicked, this, &DialogScanneo::add);
    connect(makeButton(texts("BTN_LOG_DEL"), 50, this), &QPushButton::clicked, this, &DialogScanneo::remove);
    connect(makeButton(texts("BTN_LOG_DEL_ALL"), 85, this), &QPushButton::clicked, this, &DialogScanneo::delete_all);
    connect(makeButton(texts("MY_BTN_ACEPT"), 195, this), &QPushButton::clicked, this, &DialogScanneo::aceptar);
    connect(makeButton(texts("MY_BTN_CANCEL"), 230, this), &QPushButton::clicked, this, &DialogScanneo::cancel);
}

void DialogScanneo::add()
{
    const QString room = roomChoice_->currentText();
    // With a minimum of 4, "ABC" is ignored and "ABCD" is appended, even when the list already
    // holds it.
    if (room.size() < kMinimumRoomLength)
        return;
    list_->addItem(room);
    roomChoice_->setFocus();
}

void DialogScanneo::remove()
{
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty())
        return;
    // takeItem() detaches the row and hands its ownership to the caller; the unique_ptr then
    // deletes it, and without that the item would leak.
    std::unique_ptr<QListWidgetItem> taken(list_->takeItem(list_->row(selected.first())));
}

void DialogScanneo::delete_all()
{
    list_->clear();
}

void DialogScanneo::aceptar()
{
    QStringList rooms = listed();
    // The first occurrence stays in place, so A, B, A is handed over as A, B.
    rooms.removeDuplicates();
    if (accepted_)
        accepted_(rooms);
    accept();
}

void DialogScanneo::cancel()
{
    reject();
}

QStringList DialogScanneo::listed() const
{
    QStringList rooms;
    for (int row = 0; row < list_->count(); ++row)
        rooms.append(list_->item(row)->text());
    return rooms;
}

} // namespace quokka
