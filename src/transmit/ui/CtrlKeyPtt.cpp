// SPDX-License-Identifier: GPL-3.0-or-later
#include "transmit/ui/CtrlKeyPtt.h"

#include "transmit/PushToTalk.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

namespace quokka {

// An event filter on the whole application picks out key releases addressed to the main window's
// own QWindow and passes their key codes to push-to-talk, without consuming any event.
CtrlKeyPtt::CtrlKeyPtt(QWidget& window, PushToTalk& ptt, QObject* parent) : QObject(parent), window_(window), ptt_(ptt)
{
    QCoreApplication::instance()->installEventFilter(this);
}

CtrlKeyPtt::~CtrlKeyPtt()
{
    // instance() is null once the application object is gone, so a late teardown skips the
    // removal.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool CtrlKeyPtt::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease && watched == window_.windowHandle()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Holding a key must not toggle again and again.
        if (!key->isAutoRepeat())
            ptt_.ctrlPress(key->key());
    }
    return false;
}

} // namespace quokka
