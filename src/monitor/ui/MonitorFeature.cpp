// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitor/ui/MonitorFeature.h"

#include "shell/MainWindow.h"
#include "rooms/RoomDirectory.h"
#include "rooms/ui/RoomBoxesPresenter.h"
#include "monitor/ActiveQsoFeed.h"
#include "monitor/ui/MonitorPage.h"
#include "base/PollerStep.h"

namespace quokka {

MonitorFeature::MonitorFeature(const Context& context)
    : feed_(std::make_unique<ActiveQsoFeed>(context.network, context.services, context.masterAddress))
{
    RoomDirectory* rooms = &context.rooms;
    RoomBoxesPresenter* roomBoxes = &context.roomBoxes;
    page_ = new MonitorPage({context.shell.texts, *feed_, [rooms] { return rooms->rooms(); }, context.masterAddress,
                             context.connected,
                             [roomBoxes](const QString& room) { roomBoxes->enterRoomOfAnyCountry(room); }});
    context.shell.window.setPage(MainWindow::TabMonitor, page_);
    page_->setFilterValues(roomBoxes->monitorFilter());
    QObject::connect(roomBoxes, &RoomBoxesPresenter::monitorFilterChanged, page_, &MonitorPage::setFilterValues);
}

MonitorFeature::~MonitorFeature() = default;

void MonitorFeature::start()
{
    page_->startRedraws();
}

void MonitorFeature::tabShown(int tab)
{
    feed_->follow(pollerStepOnTab(tab, MainWindow::TabMonitor, MainWindow::TabCorvane));
}

void MonitorFeature::stop()
{
    feed_->stop();
}

} // namespace quokka
