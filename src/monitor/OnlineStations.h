// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "monitor/WhoisOnline.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <functional>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;

namespace quokka {

class Services;

// Who is on the master, from its whois.json. Two kinds of refresh, both on the GUI thread through
// the shared network manager, so none of them ever blocks:
// - the monitor: one per connection, a poll every 20 s; each poll gives the
//   online list and the online map for the alarms. A disconnect lets the cycle under way finish
//   (one more poll); a new connection ends the previous monitor without another poll.
// - the one-shot refresh (refreshOnce) after a room change: the list only, a second after the
//   answer. Several may run at once; each hands over its whole list.
// A master out of reach ("Failed to establish a new connection with whois.json"), another status
// or a body that is no list of stations changes nothing: the list keeps its rows and the monitor
// polls on. Each such failure is announced.
class OnlineStations : public QObject {
    Q_OBJECT
public:
    struct Timings {
        std::chrono::milliseconds interval = std::chrono::seconds(20);
        std::chrono::milliseconds settle = std::chrono::seconds(1);
        // A master that holds the connection open without answering must not pin a refresh.
        std::chrono::milliseconds timeout = std::chrono::seconds(20);
    };
    struct Context {
        QNetworkAccessManager& network;
        const Services& services;
        std::function<QString()> masterHost;   // the `master` setting
        std::function<QString()> selectedRoom; // the room box's text
    };

    explicit OnlineStations(Context context, QObject* parent = nullptr);
    OnlineStations(Context context, Timings timings, QObject* parent = nullptr);
    ~OnlineStations() override;

    // A connection began: its monitor starts (first poll after the interval).
    void startMonitor();
    // The connection ended: the cycle under way completes with one more poll, then the monitor ends.
    void endMonitorAfterCycle();
    void refreshOnce();
    // Shutdown: every request dropped, no more signals.
    void stop();

    bool monitorRunning() const { return monitorRunning_; }

signals:
    // The list's whole new content, top row first.
    void listChanged(const QStringList& calls);
    // After every poll of the monitor: the alarm evaluation's input.
    void polled(const quokka::OnlineMap& online);
    // A refresh or poll brought no list: out of reach, another status, or no list of stations.
    void readFailed();

private:
    QNetworkReply* get();
    void monitorPoll();
    void monitorAnswered(QNetworkReply* reply);
    void oneShotAnswered(QNetworkReply* reply);
    void dropMonitorRequest();

    Context context_;
    Timings timings_;
    QTimer monitorWait_;
    bool stopped_ = false;
    bool monitorRunning_ = false;
    bool monitorEnding_ = false;
    QPointer<QNetworkReply> monitorReply_;
    std::vector<QPointer<QNetworkReply>> oneShots_;
};

} // namespace quokka
