// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/ui/BandBox.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace quokka {

BandBox::BandBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr); // no inline completion: the box keeps what is typed
    lineEdit()->installEventFilter(this);
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (popupOpen_)
            emit bandPicked(index);
    });
}

void BandBox::showPopup()
{
    popupOpen_ = true;
    QComboBox::showPopup();
}

void BandBox::hidePopup()
{
    QComboBox::hidePopup();
    // The pick is reported right after the list closes, in the same call: keep the mark until then.
    QTimer::singleShot(0, this, [this] { popupOpen_ = false; });
}

bool BandBox::eventFilter(QObject* watched, QEvent* event)
{
    // Return in the text field would pick a matching item; it is not a pick from the list.
    if (watched == lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QComboBox::eventFilter(watched, event);
}

} // namespace quokka
