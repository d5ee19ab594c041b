// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

class QWidget;

namespace quokka {

// Short fading notices under the main window's top edge. At most one is on screen: a new one
// replaces the old at once.
class Toast : public QObject {
    Q_OBJECT
public:
    explicit Toast(QWidget* mainWindow);
    ~Toast() override;

    // showToast: `offset` pixels right of the main window's left edge, 360 pixels down.
    void showToast(const QString& message, const QColor& colour, int offset);

    // The toast on screen, or nullptr (for tests).
    QWidget* current() const { return window_; }

signals:
    // Every notice as it goes up, even one replaced at once by the next.
    void shown(const QString& message);

private:
    void fadeAway();
    void destroyCurrent();

    QWidget* mainWindow_;
    QPointer<QWidget> window_;
    QTimer hold_;
    QTimer fade_;
};

} // namespace quokka
