// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/FeedPoller.h"

#include <QJsonArray>
#include <QObject>
#include <chrono>
#include <functional>

class QNetworkAccessManager;

namespace quokka {

class Services;

// Owner of activeQsos, the transmissions going on in every room of the master, and of its poller:
// the master's active.json asked for once a second while the poller runs. The
// poller runs on the GUI thread through the shared network manager, so it never blocks anything.
// Stopping it empties the data; a poller ended by a failure leaves the data
// as last received.
class ActiveQsoFeed : public QObject {
    Q_OBJECT
public:
    struct Timings {
        std::chrono::milliseconds interval = std::chrono::seconds(1);
        // A master that holds the connection open without answering must not pin the poller.
        std::chrono::milliseconds timeout = std::chrono::seconds(30);
    };

    // `masterHost` gives the `master` setting at each request.
    ActiveQsoFeed(QNetworkAccessManager& network, const Services& services, std::function<QString()> masterHost,
                  QObject* parent = nullptr);
    ActiveQsoFeed(QNetworkAccessManager& network, const Services& services, std::function<QString()> masterHost,
                  Timings timings, QObject* parent = nullptr);
    ~ActiveQsoFeed() override;

    void start();
    void stop();
    // onTabChanged's part for this poller.
    void follow(PollerStep step);

    bool isPolling() const { return poller_.isPolling(); }
    const QJsonArray& activeQsos() const { return activeQsos_; }

signals:
    void polled(quokka::FeedPoller::Outcome outcome);

private:
    QJsonArray activeQsos_;
    FeedPoller poller_;
};

} // namespace quokka
