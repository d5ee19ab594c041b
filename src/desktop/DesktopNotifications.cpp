// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/DesktopNotifications.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

namespace quokka {

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
} // namespace

DesktopNotifications::DesktopNotifications(QDBusConnection bus, QObject* parent) : QObject(parent), bus_(std::move(bus))
{
    // The service broadcasts its signals for the notices of other applications too, so both slots
    // look the id up in open_ and ignore those not found there.
    bus_.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                 SLOT(onActionInvoked(uint, QString)));
    bus_.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                 SLOT(onClosed(uint, uint)));
}

void DesktopNotifications::show(const QString& title, const QString& body, const QString& actionText, int tag)
{
    // The arguments go out in the order and with the exact types that Notify expects, which is why
    // the numbers are wrapped in uint and int. The id 0 asks for a new notice rather than
    // replacing one, and -1 leaves the display time to the service.
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // The "default" action is the click on the notice itself.
    call << QStringLiteral("Quokka") << uint(0) << QStringLiteral("quokka") << title << body
         << QStringList{QStringLiteral("default"), actionText}
         << QVariantMap{{QStringLiteral("desktop-entry"), QStringLiteral("quokka")}} << int(-1);
    // A service that is not there answers at once; one that hangs is given up after a few
    // seconds, and neither is waited for.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, 5000), this);
    // The notice's id is known only once the reply arrives, so the tag travels in the capture
    // until the two can be paired in open_.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, tag](QDBusPendingCallWatcher* finished) {
        // Deleted later, because the watcher is still emitting its own signal here.
        finished->deleteLater();
        const QDBusPendingReply<uint> reply = *finished;
        if (reply.isError()) {
            emit notShown(reply.error().message());
            return;
        }
        open_.insert(reply.value(), tag);
    });
}

void DesktopNotifications::onActionInvoked(uint id, const QString& action)
{
    const auto found = open_.constFind(id);
    if (found == open_.constEnd() || action != QLatin1String("default"))
        return;
    // The tag is copied out before erase invalidates the iterator. The entry goes before the
    // signal, so a click is reported once and openCount is already lowered when clicked is
    // handled.
    const int tag = *found;
    open_.erase(found);
    emit clicked(tag);
}

void DesktopNotifications::onClosed(uint id, uint)
{
    open_.remove(id);
}

} // namespace quokka
