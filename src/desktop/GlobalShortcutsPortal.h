// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>

namespace quokka {

// One shortcut of the desktop, held down and let go anywhere on the desktop, through the XDG
// desktop portal's GlobalShortcuts interface: a session is created, the shortcut bound (the
// desktop may ask the operator which keys), then every press and release arrives as a signal.
// Each portal request answers through a Request object's Response signal; the client listens on
// the path it can predict from its own token before asking, so an early answer is not missed.
// Every call is asynchronous.
class GlobalShortcutsPortal : public QObject {
    Q_OBJECT
public:
    enum class State {
        Off,       // not asked for
        Asking,    // session or binding under way
        Bound,     // presses arrive
        Absent,    // no portal, or one without global shortcuts
        Refused,   // the portal or the operator declined
    };

    GlobalShortcutsPortal(QString shortcutId, QString description,
                          QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);
    ~GlobalShortcutsPortal() override;

    // Asks for the shortcut (nothing when already asking or bound).
    void start();
    // Closes the session: no more presses.
    void stop();

    State state() const { return state_; }
    // Why the shortcut is not there, in the portal's words (Absent, Refused).
    QString reason() const { return reason_; }

signals:
    void pressed();
    void released();
    void stateChanged(GlobalShortcutsPortal::State state);

private slots:
    void onResponse(uint response, const QVariantMap& results, const QDBusMessage& message);
    void onActivated(const QDBusObjectPath& session, const QString& id, qulonglong timestamp, const QVariantMap& options);
    void onDeactivated(const QDBusObjectPath& session, const QString& id, qulonglong timestamp, const QVariantMap& options);

private:
    enum class Step { None, CreateSession, BindShortcuts };
    // Sends one portal request that answers through a Request object.
    void request(Step step, const QString& method, const QList<QVariant>& arguments, const QString& token);
    void bindShortcuts();
    void setState(State state, const QString& reason = {});
    void listenForResponse(const QString& path);
    void stopListening();

    QString shortcutId_;
    QString description_;
    QDBusConnection bus_;
    State state_ = State::Off;
    QString reason_;
    Step step_ = Step::None;
    QString requestPath_;
    QString sessionPath_;
    int tokens_ = 0;
};

} // namespace quokka
