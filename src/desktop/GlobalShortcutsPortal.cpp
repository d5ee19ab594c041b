// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/GlobalShortcutsPortal.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusMetaType>

namespace quokka {

namespace {
const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
// Request and Session are interfaces of objects that live at paths of their own, not at kPath.
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");
const QString kSession = QStringLiteral("org.freedesktop.portal.Session");

// The shortcut list of BindShortcuts, a(sa{sv}).
struct ShortcutEntry {
    QString id;
    QVariantMap properties;
};
using ShortcutList = QList<ShortcutEntry>;

// Writes one (sa{sv}) structure. The field order is the wire order, so it must stay the same here
// and in the reading operator below.
QDBusArgument& operator<<(QDBusArgument& argument, const ShortcutEntry& entry)
{
    argument.beginStructure();
    argument << entry.id << entry.properties;
    argument.endStructure();
    return argument;
}

// Nothing here reads shortcuts back, but registering the type with qDBusRegisterMetaType takes
// both operators.
const QDBusArgument& operator>>(const QDBusArgument& argument, ShortcutEntry& entry)
{
    argument.beginStructure();
    argument >> entry.id >> entry.properties;
    argument.endStructure();
    return argument;
}

// The portal names a request's object after the caller's bus name and the caller's token.
QString requestPathFor(const QDBusConnection& bus, const QString& token)
{
    // A unique bus name such as ":1.42" loses its colon and has its dots replaced, giving "1_42".
    // With the token "quokka_session1" the path becomes
    // /org/freedesktop/portal/desktop/request/1_42/quokka_session1.
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return kPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
}

// A session handle comes as a string or as an object path, depending on the portal's version.
QString pathOf(const QVariant& value)
{
    // The type is compared exactly, so only a real object path is unpacked here and a plain string
    // goes to toString. A missing handle is an invalid QVariant and comes out as an empty string,
    // which onResponse treats as having no session.
    if (value.canConvert<QDBusObjectPath>() && value.userType() == qMetaTypeId<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    return value.toString();
}
} // namespace

} // namespace quokka

// The macro specialises a Qt template and so has to stand at global scope, which is why the
// namespace is closed before it and opened again after it.
Q_DECLARE_METATYPE(quokka::ShortcutEntry)

namespace quokka {

GlobalShortcutsPortal::GlobalShortcutsPortal(QString shortcutId, QString description, QDBusConnection bus,
                                             QObject* parent)
    : QObject(parent), shortcutId_(std::move(shortcutId)), description_(std::move(description)), bus_(std::move(bus))
{
    // Both types have to be registered before bindShortcuts sends a list, or QtDBus cannot marshal
    // it. The entry comes first because the list's signature is built from it.
    qDBusRegisterMetaType<ShortcutEntry>();
    qDBusRegisterMetaType<ShortcutList>();
}

GlobalShortcutsPortal::~GlobalShortcutsPortal()
{
    stop();
}

void GlobalShortcutsPortal::start()
{
    // Absent and Refused pass this test, so start can be called again after a failure.
    if (state_ == State::Asking || state_ == State::Bound)
        return;
    if (!bus_.isConnected()) {
        setState(State::Absent, bus_.lastError().message());
        return;
    }
    setState(State::Asking);
    // The counter gives each request a token of its own and therefore a path of its own. The first
    // start uses "quokka_session1" with the session token "quokka1", and the bind that follows
    // uses "quokka_bind2".
    const QString token = QStringLiteral("quokka_session%1").arg(++tokens_);
    request(Step::CreateSession, QStringLiteral("CreateSession"),
            {QVariantMap{{QStringLiteral("handle_token"), token},
                         {QStringLiteral("session_handle_token"), QStringLiteral("quokka%1").arg(tokens_)}}},
            token);
}

void GlobalShortcutsPortal::stop()
{
    stopListening();
    // With no step pending, a method reply that is still on its way is dropped by the check in the
    // request callback.
    step_ = Step::None;
    if (!sessionPath_.isEmpty()) {
        // QtDBus removes a subscription only when the arguments match those given to connect, so
        // these must mirror the calls in onResponse.
        bus_.disconnect(kService, kPath, kInterface, QStringLiteral("Activated"), this,
                        SLOT(onActivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
        bus_.disconnect(kService, kPath, kInterface, QStringLiteral("Deactivated"), this,
                        SLOT(onDeactivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
        // Sent while sessionPath_ still holds the path. The reply is not looked at, so stopping
        // does not wait for the portal.
        bus_.asyncCall(QDBusMessage::createMethodCall(kService, sessionPath_, kSession, QStringLiteral("Close")));
        sessionPath_.clear();
    }
    // Absent and Refused are kept, together with their reason, so that the window can still tell
    // why the shortcut is not there.
    if (state_ == State::Asking || state_ == State::Bound)
        setState(State::Off);
}

void GlobalShortcutsPortal::request(Step step, const QString& method, const QList<QVariant>& arguments,
                                    const QString& token)
{
    // The step and the subscription are both in place before the call goes out, because Response
    // can arrive ahead of the method's own reply.
    step_ = step;
    listenForResponse(requestPathFor(bus_, token));
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    call.setArguments(arguments);
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, step](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        // The step also differs when Response came first and onResponse has already moved on.
        // Going further would then replace the subscription of the next request with that of a
        // finished one.
        if (step_ != step)
            return; // stopped meanwhile
        const QDBusPendingReply<QDBusObjectPath> reply = *finished;
        if (reply.isError()) {
            stopListening();
            step_ = Step::None;
            // No portal, or a portal without this interface: the desktop offers no global shortcuts.
            setState(State::Absent, reply.error().message());
            return;
        }
        // An older portal may put the request elsewhere than predicted.
        if (reply.value().path() != requestPath_)
            listenForResponse(reply.value().path());
    });
}

void GlobalShortcutsPortal::listenForResponse(const QString& path)
{
    // One request is listened to at a time, so the previous path is dropped before requestPath_ is
    // overwritten; stopListening needs the old value to disconnect.
    stopListening();
    requestPath_ = path;
    bus_.connect(kService, requestPath_, kRequest, QStringLiteral("Response"), this,
                 SLOT(onResponse(uint, QVariantMap, QDBusMessage)));
}

void GlobalShortcutsPortal::stopListening()
{
    if (requestPath_.isEmpty())
        return;
    bus_.disconnect(kService, requestPath_, kRequest, QStringLiteral("Response"), this,
                    SLOT(onResponse(uint, QVariantMap, QDBusMessage)));
    requestPath_.clear();
}

void GlobalShortcutsPortal::onResponse(uint response, const QVariantMap& results, const QDBusMessage& message)
{
    // Drops an answer to an earlier request that was already queued when the subscription changed.
    if (message.path() != requestPath_)
        return;
    stopListening();
    // The step is taken and cleared before anything else runs, since bindShortcuts below sets
    // step_ and requestPath_ anew for the second request.
    const Step step = step_;
    step_ = Step::None;
    if (response != 0) {
        // 1: the operator cancelled, 2: the portal ended it otherwise.
        setState(State::Refused, response == 1 ? QStringLiteral("cancelled") : QStringLiteral("failed"));
        return;
    }
    if (step == Step::CreateSession) {
        sessionPath_ = pathOf(results.value(QStringLiteral("session_handle")));
        if (sessionPath_.isEmpty()) {
            setState(State::Refused, QStringLiteral("no session"));
            return;
        }
        // Subscribed before the binding is asked for, so that no press is lost once it is granted.
        // The state stays Asking until the second answer, and the slots ignore signals until it is
        // Bound.
        bus_.connect(kService, kPath, kInterface, QStringLiteral("Activated"), this,
                     SLOT(onActivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
        bus_.connect(kService, kPath, kInterface, QStringLiteral("Deactivated"), this,
                     SLOT(onDeactivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
        bindShortcuts();
    } else if (step == Step::BindShortcuts) {
        setState(State::Bound);
    }
}

void GlobalShortcutsPortal::bindShortcuts()
{
    const QString token = QStringLiteral("quokka_bind%1").arg(++tokens_);
    // A list of one entry: the id that the signals will carry back, and the description as its
    // only property.
    const ShortcutList shortcuts{{shortcutId_, {{QStringLiteral("description"), description_}}}};
    request(Step::BindShortcuts, QStringLiteral("BindShortcuts"),
            {QVariant::fromValue(QDBusObjectPath(sessionPath_)), QVariant::fromValue(shortcuts), QString(),
             QVariantMap{{QStringLiteral("handle_token"), token}}},
            token);
}

void GlobalShortcutsPortal::onActivated(const QDBusObjectPath& session, const QString& id, qulonglong,
                                        const QVariantMap&)
{
    // The signal comes from the portal's common object, so the session and the id are both
    // compared to pick out this shortcut.
    if (state_ == State::Bound && session.path() == sessionPath_ && id == shortcutId_)
        emit pressed();
}

void GlobalShortcutsPortal::onDeactivated(const QDBusObjectPath& session, const QString& id, qulonglong,
                                          const QVariantMap&)
{
    if (state_ == State::Bound && session.path() == sessionPath_ && id == shortcutId_)
        emit released();
}

void GlobalShortcutsPortal::setState(State state, const QString& reason)
{
    // The reason is replaced even when the state stays the same, and a call without one clears it.
    // stateChanged is emitted only on a real change, after both fields are set, so a slot reads
    // matching values.
    reason_ = reason;
    if (state_ == state)
        return;
    state_ = state;
    emit stateChanged(state);
}

} // namespace quokka
