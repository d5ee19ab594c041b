// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitor/ui/MonitorFeature.h"

#include "config/ConfigError.h"
#include "config/Settings.h"
#include "config/SettingsStore.h"
#include "config/lang/Texts.h"
#include "shell/Dialogs.h"
#include "shell/MainWindow.h"
#include "shell/Toast.h"
#include "rooms/RoomDirectory.h"
#include "rooms/ui/RoomBoxesPresenter.h"
#include "monitor/ActiveQsoFeed.h"
#include "monitor/ui/MonitorPage.h"
#include "base/PollerStep.h"

namespace quokka {

// Builds the feed and the Monitor page and connects them with the room directory, the room boxes,
// the settings store and the toast. Room-box filter values flow into the page, and the user's
// country choice flows back out to the store. Tab changes drive the feed's polling, while the page
// redraws on its own timer once start has run.
MonitorFeature::MonitorFeature(const Context& context)
    : feed_(std::make_unique<ActiveQsoFeed>(context.network, context.services, context.masterAddress))
{
    // The page's callbacks outlive the context reference, so they capture these pointers; both
    // objects must live as long as the callbacks can run.
    RoomDirectory* rooms = &context.rooms;
    RoomBoxesPresenter* roomBoxes = &context.roomBoxes;
    page_ = new MonitorPage({context.shell.texts, *feed_, [rooms] { return rooms->rooms(); }, context.masterAddress,
                             context.connected,
                             [roomBoxes](const QString& room) { roomBoxes->enterRoomOfAnyCountry(room); }});
    context.shell.window.setPage(MainWindow::TabMonitor, page_);
    // Fetches the values present now; the monitorFilterChanged connection below brings later ones.
    page_->setFilterValues(roomBoxes->monitorFilter());
    // Told once until the feed arrives again: a master in trouble fails every poll.
    QObject::connect(feed_.get(), &ActiveQsoFeed::polled, page_, [this, shell = context.shell](FeedPoller::Outcome outcome) {
        // With the outcomes failed, failed, Replaced, failed, the toast appears at the first and
        // the fourth.
        const bool failed = outcome != FeedPoller::Outcome::Replaced;
        if (failed && !readFailing_)
            shell.toast.showToast(shell.texts.format("FEED_NOT_READ", QStringLiteral("active.json")), Qt::red, 170);
        readFailing_ = failed;
    });
    QObject::connect(roomBoxes, &RoomBoxesPresenter::monitorFilterChanged, page_, &MonitorPage::setFilterValues);
    const Shell shell = context.shell;
    SettingsStore* store = &context.settings;
    // page_ as context object ends the connection when the window deletes the page.
    QObject::connect(page_, &MonitorPage::countriesChosen, page_, [shell, store](const QStringList& names) {
        try {
            store->storeMonitorCountries(names);
        } catch (const ConfigError& error) {
            // The filter works all the same and rides along with the next write of config.ini.
            shell.dialogs.showError(&shell.window, shell.texts("BOX_ERROR"), error.description());
        }
    });
}

MonitorFeature::~MonitorFeature() = default;

void MonitorFeature::apply(const Settings& settings)
{
    page_->setChosenCountries(settings.monitorCountries);
}

void MonitorFeature::start()
{
    page_->startRedraws();
}

void MonitorFeature::tabShown(int tab)
{
    // Must be checked before follow, which may change whether the feed is polling.
    if (!feed_->isPolling())
        readFailing_ = false; // a poller started anew tells its first failure again
    feed_->follow(pollerStepOnTab(tab, MainWindow::TabMonitor, MainWindow::TabCorvane));
}

void MonitorFeature::stop()
{
    feed_->stop();
}

} // namespace quokka
