// SPDX-License-Identifier: GPL-3.0-or-later
#include "aprs/ui/AprsFeature.h"

#include "aprs/AprsClient.h"
#include "aprs/ui/AprsPage.h"
#include "shell/MainWindow.h"

#include <QDateTime>
#include <QTabWidget>

namespace quokka {

// Creates the client before the page, which takes it by reference, then puts the page into its
// tab; start, stop and the clock tick are passed straight on to the client.
AprsFeature::AprsFeature(const Context& context)
    : client_(std::make_unique<AprsClient>(context.callsign, context.qrzBase, context.fields))
{
    page_ = new AprsPage(context.shell.texts, *client_, &context.shell.toast);
    // Captures the window's address, not `context`, which need not outlive this constructor.
    page_->setTabIsCurrent([w = &context.shell.window] { return w->tabs()->currentIndex() == MainWindow::TabAprs; });
    context.shell.window.setPage(MainWindow::TabAprs, page_);
}

// Defined here because destroying the unique_ptr needs the complete AprsClient, which the header
// only declares.
AprsFeature::~AprsFeature() = default;

void AprsFeature::start()
{
    client_->start();
}

void AprsFeature::stop()
{
    client_->stop();
}

void AprsFeature::tick()
{
    client_->tick(QDateTime::currentSecsSinceEpoch());
}

} // namespace quokka
