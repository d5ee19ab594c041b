// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace quokka::test {

// One entry of BindShortcuts' a(sa{sv}).
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};

// The desktop services the client talks to, played by the test on the session bus of a
// `// Test environment: no-keyring` program. Each owns a bus connection of its own, so the
// client's calls travel through the bus daemon as they would to a real desktop.

// org.freedesktop.Notifications: keeps every notice it was given; `click` is the operator
// clicking one (its "default" action).
class NotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Notice {
        uint id;
        QString appName;
        QString title;
        QString body;
        QStringList actions;
    };

    NotificationService();
    ~NotificationService() override;
    bool registered() const { return registered_; }

    QList<Notice> notices;
    void click(uint id) { emit ActionInvoked(id, QStringLiteral("default")); }
    void close(uint id) { emit NotificationClosed(id, 2); }

public slots:
    uint Notify(const QString& appName, uint replacesId, const QString& icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int timeout);
    QStringList GetCapabilities();

signals:
    void ActionInvoked(uint id, const QString& actionKey);
    void NotificationClosed(uint id, uint reason);

private:
    QDBusConnection bus_;
    bool registered_ = false;
};

// org.freedesktop.portal.Desktop with org.freedesktop.portal.GlobalShortcuts: answers each request
// through its Request object's Response as the portal does, and plays the bound key's presses.
class ShortcutsPortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.GlobalShortcuts")
public:
    enum class Answer { Grant, OperatorCancels };
    // `withInterface` false: a portal that runs but offers no global shortcuts.
    explicit ShortcutsPortal(Answer answer = Answer::Grant, bool withInterface = true);
    ~ShortcutsPortal() override;
    bool registered() const { return registered_; }

    QString sessionPath;           // of the last session created
    QStringList boundShortcuts;    // ids of the last BindShortcuts
    QStringList requests;          // method names in order

    // The key bound to `id` goes down or up (another session's or another id's with the arguments).
    void press(const QString& id, const QString& session = {}) { activate(QStringLiteral("Activated"), id, session); }
    void release(const QString& id, const QString& session = {}) { activate(QStringLiteral("Deactivated"), id, session); }

public slots:
    QDBusObjectPath CreateSession(const QVariantMap& options, const QDBusMessage& message);
    QDBusObjectPath BindShortcuts(const QDBusObjectPath& session, const QList<quokka::test::PortalShortcut>& shortcuts,
                                  const QString& parentWindow, const QVariantMap& options, const QDBusMessage& message);

private:
    QString requestPath(const QDBusMessage& message, const QVariantMap& options) const;
    void respondLater(const QString& requestPath, const QVariantMap& results);
    void activate(const QString& signal, const QString& id, const QString& session);

    QDBusConnection bus_;
    Answer answer_;
    bool registered_ = false;
};

} // namespace quokka::test

Q_DECLARE_METATYPE(quokka::test::PortalShortcut)
