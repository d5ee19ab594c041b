// SPDX-License-Identifier: GPL-3.0-or-later
#include "cluster/ClusterFeed.h"

#include "cluster/CorvaneHttp.h"
#include "config/Services.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <cstdio>

namespace quokka {
namespace {

void printLine(const QByteArray& line)
{
    std::fwrite(line.constData(), 1, std::size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The feed's spots, or nothing when the body is no JSON array.
std::optional<QList<ClusterSpot>> parseFeed(const QByteArray& body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<ClusterSpot> spots;
    // One bad record costs only its own row, not the spots around it.
    for (const QJsonValue& record : document.array()) {
        if (std::optional<ClusterSpot> spot = ClusterSpot::fromJson(record))
            spots.append(std::move(*spot));
    }
    return spots;
}

} // namespace

ClusterFeed::ClusterFeed(QNetworkAccessManager& network, const Services& services, QObject* parent)
    : ClusterFeed(network, services, Timings{}, parent)
{
}

ClusterFeed::ClusterFeed(QNetworkAccessManager& network, const Services& services, Timings timings, QObject* parent)
    : QObject(parent), network_(network), services_(services), timings_(timings)
{
    wait_.setSingleShot(true);
    connect(&wait_, &QTimer::timeout, this, &ClusterFeed::poll);
}

ClusterFeed::~ClusterFeed()
{
    endPoller();
}

void ClusterFeed::start()
{
    if (polling_)
        return;
    polling_ = true;
    poll();
}

void ClusterFeed::stop()
{
    if (!polling_)
        return; // no poller to see the flag; what a failed one left stays
    endPoller();
    clusters_activos_.clear();
}

void ClusterFeed::follow(PollerStep step)
{
    switch (step) {
    case PollerStep::Start:
        start();
        break;
    case PollerStep::Keep:
        break;
    case PollerStep::Stop:
        stop();
        break;
    }
}

void ClusterFeed::poll()
{
    QNetworkReply* reply = network_.get(corvaneRequest(clusterFeedUrl(services_), services_, timings_.timeout));
    reply_ = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finish(reply); });
}

void ClusterFeed::finish(QNetworkReply* reply)
{
    reply->deleteLater();
    if (reply != reply_)
        return;
    reply_.clear();

    PollOutcome outcome = PollOutcome::KeptOnStatus;
    const std::optional<int> status = corvaneStatus(*reply);
    if (!status) {
        printLine("Failed to establish a new connection with Corvane");
        outcome = PollOutcome::Unreachable;
    } else if (*status == 200) {
        if (std::optional<QList<ClusterSpot>> spots = parseFeed(reply->readAll())) {
            clusters_activos_ = std::move(*spots);
            outcome = PollOutcome::Replaced;
        } else {
            printLine("Corvane: the spot feed is not JSON");
            outcome = PollOutcome::NotAFeed;
        }
    }

    if (outcome == PollOutcome::Unreachable || outcome == PollOutcome::NotAFeed)
        polling_ = false;
    else
        wait_.start(timings_.interval);
    emit polled(outcome);
}

void ClusterFeed::endPoller()
{
    polling_ = false;
    wait_.stop();
    if (reply_.isNull())
        return;
    QNetworkReply* reply = reply_;
    reply_.clear();
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

} // namespace quokka
