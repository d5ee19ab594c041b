// SPDX-License-Identifier: GPL-3.0-or-later
#include "alarms/ui/AlarmsFeature.h"

#include "base/AppPaths.h"
#include "shell/Dialogs.h"
#include "shell/MainPage.h"
#include "shell/MainWindow.h"
#include "config/ConfigError.h"
#include "config/Settings.h"
#include "config/SettingsStore.h"
#include "config/lang/Texts.h"
#include "alarms/AlarmBell.h"
#include "alarms/ui/AlarmsLogView.h"
#include "alarms/ui/AlarmListDialog.h"

#include <QPointer>

namespace quokka {

// Joins the book of watched callsigns to the window. Each poll goes through evaluate() into the
// book; a text that comes back goes to the bell, whose callback queues the log update and the tab
// switch for the GUI thread. The editor and loaded settings both rebuild that same book. The
// objects referenced by the context must outlive this one.
AlarmsFeature::AlarmsFeature(const Context& context)
    : texts_(context.shell.texts)
    , dialogs_(context.shell.dialogs)
    , window_(context.shell.window)
    , settings_(context.settings)
    , iconPath_(context.paths.resourcePath(QStringLiteral("DATA/icon.ico")))
{
    page_ = new AlarmsLogView;
    context.shell.window.setPage(MainWindow::TabAlarms, page_);

    // The bell's thread hands the finished alarm to the GUI thread; a page already gone drops it.
    QPointer<AlarmsLogView> page = page_;
    // Used only after the page check below has passed: the window owns the page, so a page still
    // there stands for a window still there.
    MainWindow* window = &context.shell.window;
    bell_ = std::make_unique<AlarmBell>(
        context.paths.resourcePath(QStringLiteral("DATA/alarm.wav")), [page, window](const QString& text) {
            QMetaObject::invokeMethod(
                page.data(),
                [page, window, text] {
                    if (!page)
                        return;
                    page->showLog(text);
                    window->selectTab(MainWindow::TabAlarms);
                },
                Qt::QueuedConnection);
        });

    QObject::connect(&context.shell.mainPage, &MainPage::alarmClicked, page_, [this] { editWatchedCallsigns(); });
}

AlarmsFeature::~AlarmsFeature()
{
    // Ends the bell's thread while every member still exists.
    stop();
}

void AlarmsFeature::editWatchedCallsigns()
{
    AlarmListDialog dialog(texts_, texts_("TXT_ALARM"), book_.watched(), iconPath_,
                        [this](const QStringList& callsigns) {
                            // The order matters: saveAlarmList() stores what the book holds, so
                            // the book must have the new list first.
                            book_.rebuild(callsigns);
                            saveAlarmList();
                        },
                        &window_);
    dialog.exec();
}

void AlarmsFeature::saveAlarmList()
{
    try {
        settings_.storeWatchedCallsigns(book_.watched());
    } catch (const ConfigError& error) {
        // The list is watched all the same and rides along with the next write of config.ini; the
        // operator learns that it is not on disk yet.
        dialogs_.showError(&window_, texts_("BOX_ERROR"), error.description());
    }
}

void AlarmsFeature::evaluate(const OnlineMap& online)
{
    // The time is taken in UTC; the other overload lets the caller supply it.
    evaluate(online, QDateTime::currentDateTimeUtc());
}

void AlarmsFeature::evaluate(const OnlineMap& online, const QDateTime& now)
{
    // An empty optional means there is nothing to announce, and the bell is left alone.
    if (const std::optional<QString> text = book_.evaluate(online, now))
        bell_->ring(*text);
}

void AlarmsFeature::apply(const Settings& settings)
{
    // The test is on `alarms`, while the list comes from `watchedCallsigns`. With `alarms` empty
    // the book keeps its present list and records.
    if (!settings.alarms.isEmpty())
        book_.rebuild(settings.watchedCallsigns);
}

void AlarmsFeature::stop()
{
    bell_->stop();
}

} // namespace quokka
