// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitor/ActiveQsoFeed.h"

#include "rooms/DirectoryHttp.h"

namespace quokka {

// Uses the default Timings: a request interval of 1 second and a timeout of 30 seconds.
ActiveQsoFeed::ActiveQsoFeed(QNetworkAccessManager& network, const Services& services,
                             std::function<QString()> masterHost, QObject* parent)
    : ActiveQsoFeed(network, services, std::move(masterHost), Timings{}, parent)
{
}

// The lambda builds the address anew for each request, so a changed master setting needs no
// restart. It holds services by reference, which must outlive the feed.
ActiveQsoFeed::ActiveQsoFeed(QNetworkAccessManager& network, const Services& services,
                             std::function<QString()> masterHost, Timings timings, QObject* parent)
    : QObject(parent)
    , poller_(network,
              {QStringLiteral("active.json"), QStringLiteral("active.json: the feed is not JSON"),
               [&services, masterHost = std::move(masterHost), timeout = timings.timeout] {
                   const QUrl url = masterApiUrl(services, masterHost(), QStringLiteral("/api/active.json"));
                   return directoryRequest(url, services, timeout);
               },
               timings.interval},
              this)
{
    connect(&poller_, &FeedPoller::arrived, this, [this](const QJsonArray& feed) { activeQsos_ = feed; });
    connect(&poller_, &FeedPoller::polled, this, &ActiveQsoFeed::polled);
}

// poller_ is declared after activeQsos_ and so is destroyed before the array its handler writes
// to.
ActiveQsoFeed::~ActiveQsoFeed() = default;

void ActiveQsoFeed::start()
{
    poller_.start();
}

void ActiveQsoFeed::stop()
{
    // The list is emptied only when the poller's stop() returns true; otherwise the last received
    // data stays.
    if (poller_.stop())
        activeQsos_ = QJsonArray();
}

void ActiveQsoFeed::follow(PollerStep step)
{
    // Same rule as in stop(), with the poller deciding from the step.
    if (poller_.follow(step))
        activeQsos_ = QJsonArray();
}

} // namespace quokka
