// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/DesktopFeature.h"

#include "config/Settings.h"
#include "config/lang/Texts.h"
#include "desktop/DesktopNotifications.h"
#include "desktop/GlobalShortcutsPortal.h"
#include "shell/MainWindow.h"
#include "transmit/PushToTalk.h"

#include <QStringList>

namespace quokka {

// Turns alarm entries and APRS messages into desktop notices, and the desktop's global shortcut
// into push-to-talk. Settings decide whether notices are shown, which addresses count as own and
// whether the shortcut is active. A clicked notice carries its tab number back, which brings the
// window forward there.
DesktopFeature::DesktopFeature(Context context)
    : context_(std::move(context))
    , notifications_(std::make_unique<DesktopNotifications>(context_.bus))
    , globalKey_(std::make_unique<GlobalShortcutsPortal>(QStringLiteral("ptt"), context_.shell.texts("SETTING_PTT_KEY"),
                                                         context_.bus))
{
    QObject::connect(notifications_.get(), &DesktopNotifications::clicked, &context_.shell.window,
                     [this](int tab) { bringForward(tab); });
    PushToTalk& ptt = context_.ptt;
    QObject::connect(globalKey_.get(), &GlobalShortcutsPortal::pressed, &ptt, [&ptt] { ptt.pttHeld(true); });
    QObject::connect(globalKey_.get(), &GlobalShortcutsPortal::released, &ptt, [&ptt] { ptt.pttHeld(false); });
    QObject::connect(globalKey_.get(), &GlobalShortcutsPortal::stateChanged, &context_.shell.window,
                     [this] { showGlobalKeyState(); });
    // Shows the initial state, without waiting for a change signal.
    showGlobalKeyState();
}

DesktopFeature::~DesktopFeature() = default;

void DesktopFeature::apply(const Settings& settings)
{
    notificationsOn_ = settings.desktopNotifications;
    // Messages to the callsign and to the beacon's SSID are this station's, as the APRS client
    // acknowledges them.
    const QString call = settings.callsign.trimmed().toUpper();
    // Callsign " n0call " with SSID "7" gives N0CALL and N0CALL-7; incoming addressees are trimmed
    // and upper-cased the same way before comparing.
    ownAddresses_ = QStringList{call, call + QLatin1Char('-') + settings.aprsSsid.trimmed()};
    if (settings.globalPtt) {
        globalKey_->start();
    } else {
        // A key held while the shortcut is given up must not keep the transmission on.
        if (globalKey_->state() == GlobalShortcutsPortal::State::Bound)
            context_.ptt.pttHeld(false);
        globalKey_->stop();
    }
    showGlobalKeyState();
}

void DesktopFeature::stop()
{
    globalKey_->stop();
}

// One notice for the whole batch, a line per entry.
void DesktopFeature::alarmsLogged(const std::vector<AlarmLogEntry>& entries)
{
    if (entries.empty())
        return;
    QStringList lines;
    // simplified() closes the double space that an empty field would leave.
    for (const AlarmLogEntry& entry : entries)
        lines << QStringList{entry.callsign, entry.onlineState, entry.room, entry.time}.join(QLatin1Char(' ')).simplified();
    notify(context_.shell.texts("TAB_ALARM_LOG"), lines.join(QLatin1Char('\n')), MainWindow::TabAlarms);
}

void DesktopFeature::aprsMessage(const QString& from, const QString& addressee, const QString& text)
{
    if (!ownAddresses_.contains(addressee.trimmed().toUpper()))
        return;
    notify(context_.shell.texts("NOTIFY_APRS").replace(QLatin1String("{0}"), from), text, MainWindow::TabAprs);
}

// Both kinds of notice pass through here, so the switch and the window check hold for each.
void DesktopFeature::notify(const QString& title, const QString& body, int tab)
{
    // The operator at the window sees the alarm and the chat already.
    if (!notificationsOn_ || context_.shell.window.isActiveWindow())
        return;
    notifications_->show(title, body, context_.shell.texts("NOTIFY_OPEN"), tab);
}

void DesktopFeature::bringForward(int tab)
{
    MainWindow& window = context_.shell.window;
    // Clears only the minimized bit, so a maximized window comes back maximized.
    window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window.show();
    window.raise();
    window.activateWindow();
    window.selectTab(MainWindow::Tab(tab));
}

// Absent and Refused explain themselves beside the setting; any other state sends an empty text,
// which removes an earlier explanation. The callback is optional.
void DesktopFeature::showGlobalKeyState()
{
    if (!context_.showGlobalKeyNote)
        return;
    switch (globalKey_->state()) {
    case GlobalShortcutsPortal::State::Absent:
        context_.showGlobalKeyNote(context_.shell.texts("GLOBAL_PTT_ABSENT"));
        break;
    case GlobalShortcutsPortal::State::Refused:
        context_.showGlobalKeyNote(context_.shell.texts("GLOBAL_PTT_REFUSED"));
        break;
    default:
        context_.showGlobalKeyNote(QString());
    }
}

} // namespace quokka
