// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>

namespace quokka {

// Shows a message in a frameless window of its own, holds it for four seconds, then fades it out.
// The single-shot hold timer starts the repeating fade timer, whose ticks call fadeAway until the
// window is closed. showToast and the destructor both go through destroyCurrent, which stops both
// timers before closing.
Toast::Toast(QWidget* mainWindow) : QObject(mainWindow), mainWindow_(mainWindow)
{
    hold_.setSingleShot(true);
    hold_.setInterval(4000);
    fade_.setInterval(100);
    connect(&hold_, &QTimer::timeout, &fade_, qOverload<>(&QTimer::start));
    connect(&fade_, &QTimer::timeout, this, &Toast::fadeAway);
}

Toast::~Toast()
{
    destroyCurrent();
}

void Toast::showToast(const QString& message, const QColor& colour, int offset)
{
    destroyCurrent();
    // The old toast is gone and the new one not yet built, so a directly connected slot sees
    // current() as null.
    emit shown(message);

    auto* window = new QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Keeps the keyboard focus where the operator is working.
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setObjectName(QStringLiteral("toast"));
    auto* layout = new QHBoxLayout(window);
    layout->setContentsMargins(10, 0, 10, 0);
    auto* label = new QLabel(message, window);
    label->setStyleSheet(QStringLiteral("color: %1; font: bold 14pt \"Helvetica\";").arg(colour.name()));
    layout->addWidget(label);
    window->adjustSize();
    const QPoint origin = mainWindow_ ? mainWindow_->pos() : QPoint();
    // With the main window at (200, 100) and an offset of 50, the toast lands at (250, 460).
    window->move(origin + QPoint(offset, 360));
    window->setWindowOpacity(1.0);
    window->show();
    window_ = window;
    hold_.start();
}

void Toast::fadeAway()
{
    if (!window_) {
        fade_.stop();
        return;
    }
    // From 1.0 in steps of 0.1 every 100 ms, the fade lasts about a second.
    const qreal opacity = window_->windowOpacity() - 0.1;
    if (opacity <= 0.0)
        destroyCurrent();
    else
        window_->setWindowOpacity(opacity);
}

void Toast::destroyCurrent()
{
    hold_.stop();
    fade_.stop();
    if (window_)
        window_->close();
    window_ = nullptr;
}

} // namespace quokka
