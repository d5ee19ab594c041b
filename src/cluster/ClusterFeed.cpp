// SPDX-License-Identifier: GPL-3.0-or-later
#include "cluster/ClusterFeed.h"

#include "cluster/CorvaneHttp.h"
#include "config/Services.h"

namespace quokka {

ClusterFeed::ClusterFeed(QNetworkAccessManager& network, const Services& services, QObject* parent)
    : ClusterFeed(network, services, Timings{}, parent)
{
}

ClusterFeed::ClusterFeed(QNetworkAccessManager& network, const Services& services, Timings timings, QObject* parent)
    : QObject(parent)
    , poller_(network,
              {QStringLiteral("Corvane"), QStringLiteral("Corvane: the spot feed is not JSON"),
               [&services, timeout = timings.timeout] {
                   return corvaneRequest(clusterFeedUrl(services), services, timeout);
               },
               timings.interval},
              this)
{
    connect(&poller_, &FeedPoller::arrived, this, &ClusterFeed::take);
    connect(&poller_, &FeedPoller::polled, this, &ClusterFeed::polled);
}

ClusterFeed::~ClusterFeed() = default;

void ClusterFeed::start()
{
    poller_.start();
}

void ClusterFeed::stop()
{
    // With no poller to see the flag, what a failed one left stays.
    if (poller_.stop())
        activeSpots_.clear();
}

void ClusterFeed::follow(PollerStep step)
{
    if (poller_.follow(step))
        activeSpots_.clear();
}

void ClusterFeed::take(const QJsonArray& feed)
{
    QList<ClusterSpot> spots;
    // One bad record costs only its own row, not the spots around it.
    for (const QJsonValue& record : feed) {
        if (std::optional<ClusterSpot> spot = ClusterSpot::fromJson(record))
            spots.append(std::move(*spot));
    }
    activeSpots_ = std::move(spots);
}

} // namespace quokka
