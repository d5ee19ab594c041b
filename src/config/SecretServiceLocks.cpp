// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/SecretServiceLocks.h"

#include <QMap>
#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#endif

namespace quokka {

// Asks the Secret Service on the session bus for the items matching the key and service name, in
// one blocking call, and answers from the locked ones in the reply. A missing bus, an error or a
// time-out also gives false, so false does not prove that the entry is unlocked.
bool SecretServiceLocks::entryLocked(const QString& service, const QString& key, std::chrono::milliseconds timeout)
{
#ifdef Q_OS_LINUX
    using Attributes = QMap<QString, QString>;
    // QtDBus can marshal this map type only once it is registered; the static does that on the
    // first call, before the message is filled.
    static const QMetaType registered = qDBusRegisterMetaType<Attributes>();
    Q_UNUSED(registered);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage search = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.secrets"),
                                                         QStringLiteral("/org/freedesktop/secrets"),
                                                         QStringLiteral("org.freedesktop.Secret.Service"),
                                                         QStringLiteral("SearchItems"));
    search << QVariant::fromValue(Attributes{{QStringLiteral("user"), key}, {QStringLiteral("server"), service}});
    // No auto-start: a store that is not running has nothing locked.
    search.setAutoStartService(false);
    const QDBusMessage reply = bus.call(search, QDBus::Block, int(timeout.count()));
    // SearchItems returns two lists, unlocked items first and locked ones second; the size check
    // keeps at(1) in range.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2)
        return false;
    const auto locked = qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(1));
    return !locked.isEmpty();
#else
    Q_UNUSED(service);
    Q_UNUSED(key);
    Q_UNUSED(timeout);
    return false;
#endif
}

} // namespace quokka
