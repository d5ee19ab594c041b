// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/AprsWiring.h"

#include "shell/MainWindow.h"
#include "app/ui/StatusClockDriver.h"
#include "aprs/AprsClient.h"
#include "aprs/ui/AprsPage.h"
#include "app/ui/AprsSettingsFields.h"

#include <QDateTime>
#include <QTabWidget>

namespace quokka {

// Creates the client, then the page that refers to it, and ticks the client from the status clock.
// The client reads the settings fields through a function, so that page must outlive it.
AprsWiring::AprsWiring(const Context& context)
    : client_(std::make_unique<AprsClient>(context.callsign, context.qrzBase,
                                           [page = &context.fields] { return readAprsFields(*page); }))
{
    page_ = new AprsPage(context.texts, *client_, &context.toast);
    // Compares positions: the tab's index must equal its enum value.
    page_->setTabIsCurrent([w = &context.window] { return w->tabs()->currentIndex() == MainWindow::TabAprs; });
    context.window.setPage(MainWindow::TabAprs, page_);
    // The client is the connection's context, so ticks end with it.
    QObject::connect(&context.clock, &StatusClockDriver::secondPassed, client_.get(),
                     [client = client_.get()] { client->tick(QDateTime::currentSecsSinceEpoch()); });
}

AprsWiring::~AprsWiring() = default;

void AprsWiring::start()
{
    client_->start();
}

void AprsWiring::stop()
{
    client_->stop();
}

} // namespace quokka
