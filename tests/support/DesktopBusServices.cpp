// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/DesktopBusServices.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDateTime>
#include <QTimer>

namespace quokka::test {

// Plays two desktop services on the session bus: one records notifications, the other answers
// global shortcut requests and sends key presses. Each opens a named bus connection in its
// constructor, claims its service name there and gives both up again in its destructor. A
// shortcuts call returns a request path at once, and the outcome follows from the event loop as a
// Response signal on that path, so the test has to keep events running. The path of the last
// session made is kept, both to check later binds and as the default session of key signals.
QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

// Reads in the same order as operator<< writes, the id and then the properties inside one
// structure; the two must change together or the D-Bus signature no longer matches.
const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

namespace {
const QString kNotifications = QStringLiteral("org.freedesktop.Notifications");
const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kShortcuts = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

// The caller's unique name as the portal puts it into object paths.
QString senderPart(const QDBusMessage& message)
{
    // A unique name such as ":1.42" becomes "1_42", since neither the colon nor the dot is allowed
    // in an object path.
    QString sender = message.service().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return sender;
}
} // namespace

NotificationService::NotificationService()
    : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("test-notifications")))
{
    // The object is exported before the name is claimed, so a client that sees the name appear
    // finds the object behind it. If the export fails, the name is not claimed at all.
    registered_ = bus_.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                                      QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals)
        && bus_.registerService(kNotifications);
}

NotificationService::~NotificationService()
{
    bus_.unregisterService(kNotifications);
    bus_.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
    QDBusConnection::disconnectFromBus(QStringLiteral("test-notifications"));
}

uint NotificationService::Notify(const QString& appName, uint, const QString&, const QString& summary,
                                 const QString& body, const QStringList& actions, const QVariantMap&, int)
{
    // Ids start at 1 because 0 is not a valid notification id; with two notices kept, the next one
    // gets 3. The replaced id is ignored, so a replacement is stored as a further notice.
    const uint id = uint(notices.size()) + 1;
    notices.append({id, appName, summary, body, actions});
    return id;
}

QStringList NotificationService::GetCapabilities()
{
    return {QStringLiteral("actions"), QStringLiteral("body")};
}

ShortcutsPortal::ShortcutsPortal(Answer answer, bool withInterface)
    : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("test-portal"))), answer_(answer)
{
    // Both the entry and its list must be known to QtDBus, so that incoming BindShortcuts calls
    // can be unpacked into the slot's parameters.
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
    // Without the interface the name is still claimed but no object is exported: the portal can be
    // found on the bus, while calls to its shortcuts fail.
    registered_ = (!withInterface || bus_.registerObject(kPortalPath, this, QDBusConnection::ExportAllSlots))
        && bus_.registerService(kPortal);
}

ShortcutsPortal::~ShortcutsPortal()
{
    bus_.unregisterService(kPortal);
    bus_.unregisterObject(kPortalPath);
    QDBusConnection::disconnectFromBus(QStringLiteral("test-portal"));
}

QString ShortcutsPortal::requestPath(const QDBusMessage& message, const QVariantMap& options) const
{
    // Caller ":1.42" with handle_token "t1" gets /org/freedesktop/portal/desktop/request/1_42/t1.
    // The caller can work this out before calling, and so listen for the Response ahead of the
    // reply.
    return kPortalPath + QStringLiteral("/request/") + senderPart(message) + QLatin1Char('/')
        + options.value(QStringLiteral("handle_token")).toString();
}

QDBusObjectPath ShortcutsPortal::CreateSession(const QVariantMap& options, const QDBusMessage& message)
{
    requests << QStringLiteral("CreateSession");
    const QString request = requestPath(message, options);
    // A cancelled request makes no session: sessionPath keeps its former value and the results
    // hold no handle.
    if (answer_ == Answer::OperatorCancels) {
        respondLater(request, {});
        return QDBusObjectPath(request);
    }
    sessionPath = kPortalPath + QStringLiteral("/session/") + senderPart(message) + QLatin1Char('/')
        + options.value(QStringLiteral("session_handle_token")).toString();
    // The portal hands the session over as a string.
    respondLater(request, {{QStringLiteral("session_handle"), sessionPath}});
    return QDBusObjectPath(request);
}

QDBusObjectPath ShortcutsPortal::BindShortcuts(const QDBusObjectPath& session, const QList<PortalShortcut>& shortcuts,
                                               const QString&, const QVariantMap& options, const QDBusMessage& message)
{
    requests << QStringLiteral("BindShortcuts");
    // Recorded before the session is checked, so the ids of a refused call are kept too, replacing
    // those of the call before.
    boundShortcuts.clear();
    for (const PortalShortcut& shortcut : shortcuts)
        boundShortcuts << shortcut.id;
    const QString request = requestPath(message, options);
    if (session.path() != sessionPath) {
        // A session the portal never made.
        QDBusMessage signal = QDBusMessage::createSignal(request, QStringLiteral("org.freedesktop.portal.Request"),
                                                         QStringLiteral("Response"));
        // Response code 2 stands for a request that ended in some other way, neither granted (0)
        // nor cancelled by the user (1).
        signal << uint(2) << QVariantMap{};
        QTimer::singleShot(0, this, [this, signal] { bus_.send(signal); });
        return QDBusObjectPath(request);
    }
    respondLater(request, {});
    return QDBusObjectPath(request);
}

void ShortcutsPortal::respondLater(const QString& requestPath, const QVariantMap& results)
{
    const uint response = answer_ == Answer::Grant ? 0 : 1;
    // The answer comes after the reply, as from a portal that asked the operator first.
    QTimer::singleShot(0, this, [this, requestPath, response, results] {
        QDBusMessage signal = QDBusMessage::createSignal(requestPath, QStringLiteral("org.freedesktop.portal.Request"),
                                                         QStringLiteral("Response"));
        signal << response << results;
        bus_.send(signal);
    });
}

void ShortcutsPortal::activate(const QString& name, const QString& id, const QString& session)
{
    QDBusMessage signal = QDBusMessage::createSignal(kPortalPath, kShortcuts, name);
    // These types make up the signal's signature, osta{sv}. The cast matters: the clock returns a
    // signed number, which would travel as x instead of t and miss a receiver that expects the
    // portal's signature.
    signal << QVariant::fromValue(QDBusObjectPath(session.isEmpty() ? sessionPath : session)) << id
           << qulonglong(QDateTime::currentMSecsSinceEpoch()) << QVariantMap{};
    bus_.send(signal);
}

} // namespace quokka::test
