// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/PollerStep.h"

#include <QJsonArray>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace quokka {

// One web feed (a JSON array) polled on the GUI thread through the shared network manager: while
// started it asks, waits for the whole answer, then for the interval, and asks again. Nothing
// blocks; at most one poller runs, so starting it while it runs changes nothing.
//
// What arrives is handed on; the owner keeps the data. A connection failure (console line "Failed
// to establish a new connection with <resource>") or a 200 whose body is no JSON array ends the
// poller; any other status keeps it polling.
class FeedPoller : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        Replaced,     // 200 with a JSON array, handed on by arrived()
        KeptOnStatus, // another status: polling goes on
        NotAFeed,     // 200 with a body that is no JSON array: the poller ended
        Unreachable,  // no whole answer: the console line was printed, the poller ended
    };
    Q_ENUM(Outcome)

    struct Options {
        QString resource;     // as the console lines name it
        QString notAFeedLine; // the console note for a body that is no feed
        // Built anew for every request: the address may follow a setting.
        std::function<QNetworkRequest()> request;
        std::chrono::milliseconds interval{1000};
    };

    FeedPoller(QNetworkAccessManager& network, Options options, QObject* parent = nullptr);
    ~FeedPoller() override;

    void start();
    // Ends the running poller at once; false when none was running (a failed one already ended).
    bool stop();
    // onTabChanged's part: start, keep or stop. True when a running poller was stopped.
    bool follow(PollerStep step);

    bool isPolling() const { return polling_; }

signals:
    void arrived(const QJsonArray& feed);
    void polled(quokka::FeedPoller::Outcome outcome);

private:
    void poll();
    void finish(QNetworkReply* reply);
    void endPoller();

    QNetworkAccessManager& network_;
    Options options_;
    bool polling_ = false;
    QPointer<QNetworkReply> reply_;
    QTimer wait_;
};

} // namespace quokka
