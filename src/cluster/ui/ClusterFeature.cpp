// SPDX-License-Identifier: GPL-3.0-or-later
#include "cluster/ui/ClusterFeature.h"

#include "base/AppPaths.h"
#include "shell/MainWindow.h"
#include "cluster/ClusterFeed.h"
#include "cluster/CorvaneHttp.h"
#include "base/PollerStep.h"
#include "cluster/SpotPublisher.h"
#include "cluster/ui/ClusterPage.h"

namespace quokka {

// Creates the feed and the publisher, hands both to a new page, and places that page in the main
// window. From then on tabShown() turns tab changes into poller steps for the feed, and stop()
// shuts down both network users.
ClusterFeature::ClusterFeature(const Context& context)
    : feed_(std::make_unique<ClusterFeed>(context.network, context.services))
    , publisher_(std::make_unique<SpotPublisher>(context.network, context.services))
{
    // The page works on the feed and publisher owned here, and its redraw timer reads the feed, so
    // both must exist before the page and stay alive while it still handles events.
    page_ = new ClusterPage({context.shell.texts, context.shell.dialogs, *feed_, *publisher_, context.connected, context.callsign,
                             context.paths.resourcePath(QStringLiteral("DATA/corvane.png")),
                             context.paths.resourcePath(QStringLiteral("DATA/icon.ico")),
                             clusterPageUrl(context.services)});
    context.shell.window.setPage(MainWindow::TabCorvane, page_);
}

ClusterFeature::~ClusterFeature() = default;

void ClusterFeature::tabShown(int tab)
{
    feed_->follow(pollerStepOnTab(tab, MainWindow::TabCorvane, MainWindow::TabMonitor));
}

void ClusterFeature::stop()
{
    feed_->stop();
    // Answers still on their way would raise boxes over a closing window.
    publisher_->dropAll();
}

} // namespace quokka
