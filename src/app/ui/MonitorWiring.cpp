// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/MonitorWiring.h"

#include "shell/MainWindow.h"
#include "rooms/RoomDirectory.h"
#include "app/ui/RoomBoxesPresenter.h"
#include "monitor/ActiveQsoFeed.h"
#include "monitor/ui/MonitorPage.h"
#include "base/PollerStep.h"

namespace quokka {

// Creates the feed of active contacts and the page that shows it, and ties the page to the room
// boxes in both directions: a room chosen on the page is entered through them, and their filter
// values come back by signal. The feed is steered by tab changes through follow(), while start()
// begins only the page's redraws.
MonitorWiring::MonitorWiring(const Context& context)
    : feed_(std::make_unique<ActiveQsoFeed>(context.network, context.services, context.masterAddress))
{
    RoomDirectory* rooms = &context.rooms;
    RoomBoxesPresenter* roomBoxes = &context.roomBoxes;
    page_ = new MonitorPage({context.texts, *feed_, [rooms] { return rooms->rooms(); }, context.masterAddress,
                             context.connected,
                             [roomBoxes](const QString& room) { roomBoxes->enterRoomOfAnyCountry(room); }});
    context.window.setPage(MainWindow::TabMonitor, page_);
    // The signal connected next reports later changes only, so the current filter is set by hand
    // first.
    page_->setFilterValues(roomBoxes->monitorFilter());
    QObject::connect(roomBoxes, &RoomBoxesPresenter::monitorFilterChanged, page_, &MonitorPage::setFilterValues);
}

MonitorWiring::~MonitorWiring() = default;

void MonitorWiring::start()
{
    page_->startRedraws();
}

void MonitorWiring::follow(int tabIndex)
{
    // The feed receives a step derived from the tab index, not the index itself.
    feed_->follow(pollerStepOnTab(tabIndex, MainWindow::TabMonitor, MainWindow::TabCorvane));
}

void MonitorWiring::stop()
{
    feed_->stop();
}

} // namespace quokka
