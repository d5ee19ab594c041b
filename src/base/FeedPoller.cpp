// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/FeedPoller.h"

#include "base/AnswerDeadline.h"
#include "base/ReplyStatus.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <cstdio>

namespace quokka {
namespace {

// Polls a JSON feed through a single reply and a single-shot timer that take turns. poll() sends
// the request, finish() sorts the answer into an Outcome and rearms wait_ only while polling_
// holds, and the timeout leads back to poll(). Console lines are flushed at once, so they appear
// even when stdout is a buffered pipe.
void printLine(const QString& text)
{
    const QByteArray line = text.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, std::size_t(line.size()), stdout);
    std::fflush(stdout);
}

} // namespace

FeedPoller::FeedPoller(QNetworkAccessManager& network, Options options, QObject* parent)
    : QObject(parent), network_(network), options_(std::move(options))
{
    wait_.setSingleShot(true);
    connect(&wait_, &QTimer::timeout, this, &FeedPoller::poll);
}

FeedPoller::~FeedPoller()
{
    endPoller();
}

void FeedPoller::start()
{
    if (polling_)
        return;
    polling_ = true;
    poll();
}

bool FeedPoller::stop()
{
    if (!polling_)
        return false;
    endPoller();
    return true;
}

bool FeedPoller::follow(PollerStep step)
{
    switch (step) {
    case PollerStep::Start:
        start();
        return false;
    case PollerStep::Keep:
        return false;
    case PollerStep::Stop:
        return stop();
    }
    return false;
}

void FeedPoller::poll()
{
    QNetworkReply* reply = network_.get(options_.request());
    limitAnswerToTransferTimeout(reply);
    reply_ = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finish(reply); });
}

void FeedPoller::finish(QNetworkReply* reply)
{
    reply->deleteLater();
    // A reply that is no longer the current one is only deleted; it must not touch polling_ or arm
    // the timer for a newer round.
    if (reply != reply_)
        return;
    reply_.clear();

    Outcome outcome = Outcome::KeptOnStatus;
    const std::optional<int> status = wholeAnswerStatus(*reply);
    if (!status) {
        printLine(QStringLiteral("Failed to establish a new connection with ") + options_.resource);
        outcome = Outcome::Unreachable;
    } else if (*status == 200) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(reply->readAll(), &error);
        if (error.error == QJsonParseError::NoError && document.isArray()) {
            emit arrived(document.array());
            outcome = Outcome::Replaced;
        } else {
            printLine(options_.notAFeedLine);
            outcome = Outcome::NotAFeed;
        }
    }

    // polling_ is tested again because a slot on arrived() may have called stop(), and the timer
    // must then stay idle.
    if (outcome == Outcome::Unreachable || outcome == Outcome::NotAFeed)
        polling_ = false;
    else if (polling_)
        wait_.start(options_.interval);
    // Emitted last, so a slot sees isPolling() already settled: false after Unreachable or
    // NotAFeed.
    emit polled(outcome);
}

void FeedPoller::endPoller()
{
    polling_ = false;
    wait_.stop();
    abandonReply(reply_, this);
}

} // namespace quokka
