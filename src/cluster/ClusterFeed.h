// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cluster/ClusterSpot.h"
#include "base/FeedPoller.h"
#include "base/PollerStep.h"

#include <QList>
#include <QObject>
#include <chrono>

class QNetworkAccessManager;

namespace quokka {

class Services;

// Owner of the Corvane spot feed (activeSpots) and of its one poller:
// while started it asks the service for the feed, waits for the answer, then for the interval,
// and asks again, all on the GUI thread through the shared network manager. At most one poller
// runs: starting it while it runs changes nothing.
//
// Stopping it ends the poller at once and empties the spots. A poller ended
// by a failure (the service out of reach, a body that is no feed) keeps the spots it had until a
// new poller replaces them. The manager and the services must outlive this object.
class ClusterFeed : public QObject {
    Q_OBJECT
public:
    struct Timings {
        std::chrono::milliseconds interval = std::chrono::seconds(5);
        // A service that holds the connection open without answering must not pin the poller.
        std::chrono::milliseconds timeout = std::chrono::seconds(30);
    };

    // Replaced: the spots are the feed's. KeptOnStatus: the spots stay, polling goes on. NotAFeed
    // and Unreachable: the spots stay, the poller ended.
    using PollOutcome = FeedPoller::Outcome;

    ClusterFeed(QNetworkAccessManager& network, const Services& services, QObject* parent = nullptr);
    ClusterFeed(QNetworkAccessManager& network, const Services& services, Timings timings, QObject* parent = nullptr);
    ~ClusterFeed() override;

    // A poller starts (asking at once) unless one is running.
    void start();
    // The running poller, if any, ends now and the spots are emptied.
    void stop();
    // onTabChanged's part for this poller.
    void follow(PollerStep step);

    bool isPolling() const { return poller_.isPolling(); }
    // The last feed received, records in the feed's order; records lacking a member are left out.
    const QList<ClusterSpot>& activeSpots() const { return activeSpots_; }

signals:
    void polled(quokka::FeedPoller::Outcome outcome);

private:
    void take(const QJsonArray& feed);

    QList<ClusterSpot> activeSpots_;
    FeedPoller poller_;
};

} // namespace quokka
