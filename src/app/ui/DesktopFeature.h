// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "alarms/AlarmBook.h"
#include "shell/Feature.h"
#include "shell/Shell.h"

#include <QDBusConnection>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace quokka {

class DesktopNotifications;
class GlobalShortcutsPortal;
class PushToTalk;

// What the client asks of the operator's desktop: a notice when a watched station comes or goes
// or an APRS message arrives while the window is not in front (clicking it brings the window
// forward on the tab concerned), and the desktop's global shortcut held down to talk.
class DesktopFeature : public Feature {
public:
    struct Context {
        Shell shell;
        PushToTalk& ptt;
        // The text beside the global-shortcut setting: why the desktop does not offer it.
        std::function<void(const QString& note)> showGlobalKeyNote;
        QDBusConnection bus = QDBusConnection::sessionBus();
    };

    explicit DesktopFeature(Context context);
    ~DesktopFeature() override;

    void apply(const Settings& settings) override;
    void stop() override;

    // New entries of the alarm log, after an evaluation that added them.
    void alarmsLogged(const std::vector<AlarmLogEntry>& entries);
    // Every APRS message heard; those addressed to this station are notified.
    void aprsMessage(const QString& from, const QString& addressee, const QString& text);

    DesktopNotifications& notifications() const { return *notifications_; }
    GlobalShortcutsPortal& globalKey() const { return *globalKey_; }

private:
    void notify(const QString& title, const QString& body, int tab);
    void bringForward(int tab);
    void showGlobalKeyState();

    Context context_;
    std::unique_ptr<DesktopNotifications> notifications_;
    std::unique_ptr<GlobalShortcutsPortal> globalKey_;
    bool notificationsOn_ = true;
    QStringList ownAddresses_;
};

} // namespace quokka
