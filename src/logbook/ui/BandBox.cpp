// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/ui/BandBox.h"

#include <QTimer>

namespace quokka {

BandBox::BandBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr); // no inline completion: the box keeps what is typed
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

} // namespace quokka
