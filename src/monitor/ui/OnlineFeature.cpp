// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitor/ui/OnlineFeature.h"

#include "config/lang/Texts.h"
#include "shell/MainPage.h"
#include "shell/Toast.h"
#include "link/LinkController.h"
#include "monitor/OnlineStations.h"
#include "monitor/ui/OnlineListView.h"
#include "station/CallsignLinks.h"

#include <QDesktopServices>

namespace quokka {

// Connects the polling of a master's online stations to the list widget and to the state of the
// link. A list that arrives goes to showCalls and clears readFailing_; a failed read shows a toast
// only while that flag is clear, then sets it. The link's connected and disconnected signals start
// and end the monitor, while refresh and stop pass straight on to stations_.
OnlineFeature::OnlineFeature(const Context& context)
    : stations_(std::make_unique<OnlineStations>(OnlineStations::Context{
          context.network, context.services, context.masterHost,
          context.chosenRoom},
          OnlineStations::Timings{.interval = context.pollInterval}))
{
    // The lookup runs long after this constructor, so it holds a pointer to the Services object
    // instead of the context. That object must outlive the list.
    const Services* services = &context.services;
    list_ = new OnlineListView([services](const QString& call) { return CallsignLinks::qrzPage(*services, call); },
                               [](const QUrl& page) { QDesktopServices::openUrl(page); });
    context.shell.mainPage.setOnlineList(list_);
    QObject::connect(stations_.get(), &OnlineStations::listChanged, list_, &OnlineListView::showCalls);
    // Told once until a list arrives again: a master in trouble fails every poll.
    const Shell shell = context.shell;
    // The shell is copied for the same reason. Using list_ as the receiver drops the connection
    // when the widget goes.
    QObject::connect(stations_.get(), &OnlineStations::readFailed, list_, [this, shell] {
        if (!readFailing_)
            shell.toast.showToast(shell.texts.format("FEED_NOT_READ", QStringLiteral("whois.json")), Qt::red, 170);
        readFailing_ = true;
    });
    QObject::connect(stations_.get(), &OnlineStations::listChanged, list_, [this] { readFailing_ = false; });
    // One monitor per connection; a lost link is a disconnect too.
    QObject::connect(&context.link, &LinkController::connected, stations_.get(), &OnlineStations::startMonitor);
    QObject::connect(&context.link, &LinkController::disconnected, stations_.get(),
                     &OnlineStations::endMonitorAfterCycle);
}

// Defined here because unique_ptr needs the complete OnlineStations type to delete it; the header
// only declares it.
OnlineFeature::~OnlineFeature() = default;

void OnlineFeature::refresh()
{
    stations_->refreshOnce();
}

void OnlineFeature::stop()
{
    stations_->stop();
}

} // namespace quokka
