// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QString>

namespace quokka {

// Notices in the desktop's notification area (org.freedesktop.Notifications). Every call is
// asynchronous: a desktop without a notification service, or one that answers late, never holds
// the window. Each notice carries a tag of the caller's; clicking the notice (its default action)
// gives the tag back.
class DesktopNotifications : public QObject {
    Q_OBJECT
public:
    explicit DesktopNotifications(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

    // `actionText` labels the click for services that show actions as buttons.
    void show(const QString& title, const QString& body, const QString& actionText, int tag);

    // Notices shown and not yet clicked or closed (for the tests).
    int openCount() const { return int(open_.size()); }

signals:
    void clicked(int tag);
    // The service did not take a notice (none on the bus, or it refused).
    void notShown(const QString& reason);

private slots:
    void onActionInvoked(uint id, const QString& action);
    void onClosed(uint id, uint reason);

private:
    QDBusConnection bus_;
    QHash<uint, int> open_; // notice id → tag
};

} // namespace quokka
