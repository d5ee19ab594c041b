// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitor/OnlineStations.h"

#include "rooms/DirectoryHttp.h"
#include "base/AnswerDeadline.h"
#include "base/ReplyStatus.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <algorithm>
#include <cstdio>

namespace quokka {
namespace {

// The answer as the feed's array; nothing for another status or a body that is no JSON array. A
// master in trouble has not seen everybody leave: its list stays as it was.
std::optional<QJsonArray> feedOf(int status, QNetworkReply& reply)
{
    if (status != 200)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(reply.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    return document.array();
}

void printNote(const char* note)
{
    std::fputs(note, stdout);
    std::fflush(stdout);
}

} // namespace

OnlineStations::OnlineStations(Context context, QObject* parent) : OnlineStations(std::move(context), Timings{}, parent)
{
}

OnlineStations::OnlineStations(Context context, Timings timings, QObject* parent)
    : QObject(parent), context_(std::move(context)), timings_(timings)
{
    monitorWait_.setSingleShot(true);
    connect(&monitorWait_, &QTimer::timeout, this, &OnlineStations::monitorPoll);
}

OnlineStations::~OnlineStations()
{
    stop();
}

QNetworkReply* OnlineStations::get()
{
    const QUrl url = masterApiUrl(context_.services, context_.masterHost(), QStringLiteral("/api/whois.json"));
    QNetworkReply* reply = context_.network.get(directoryRequest(url, context_.services, timings_.timeout));
    limitAnswerToTransferTimeout(reply);
    return reply;
}

void OnlineStations::startMonitor()
{
    if (stopped_)
        return;
    // The previous connection's monitor ends here, without polling again.
    dropMonitorRequest();
    monitorRunning_ = true;
    monitorEnding_ = false;
    monitorWait_.start(timings_.interval);
}

void OnlineStations::endMonitorAfterCycle()
{
    if (monitorRunning_)
        monitorEnding_ = true;
}

void OnlineStations::monitorPoll()
{
    QNetworkReply* reply = get();
    monitorReply_ = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { monitorAnswered(reply); });
}

void OnlineStations::monitorAnswered(QNetworkReply* reply)
{
    reply->deleteLater();
    if (reply != monitorReply_)
        return;
    monitorReply_.clear();

    // A master out of reach, another status or a body that is no feed says nothing about who is
    // online: the list and the alarms wait for the next poll rather than taking everybody for gone.
    // The monitor polls on even when the master was out of reach, or the alarms would stay silent
    // for the rest of a connection that outlived one bad minute.
    const std::optional<int> status = wholeAnswerStatus(*reply);
    if (!status) {
        printConnectionFailure(QStringLiteral("whois.json"));
        emit readFailed();
    } else if (const std::optional<QJsonArray> feed = feedOf(*status, *reply)) {
        const WhoisOnline online = WhoisOnline::read(*feed, context_.selectedRoom());
        emit listChanged(online.listed);
        emit polled(online.online);
    } else {
        printNote("whois.json: the answer is not a list of stations\n");
        emit readFailed();
    }
    if (monitorEnding_)
        monitorRunning_ = false;
    else if (monitorRunning_)
        monitorWait_.start(timings_.interval);
}

void OnlineStations::refreshOnce()
{
    if (stopped_)
        return;
    QNetworkReply* reply = get();
    oneShots_.emplace_back(reply);
    connect(reply, &QNetworkReply::finished, this, [this, reply] { oneShotAnswered(reply); });
}

void OnlineStations::oneShotAnswered(QNetworkReply* reply)
{
    reply->deleteLater();
    std::erase_if(oneShots_, [reply](const QPointer<QNetworkReply>& r) { return r.isNull() || r == reply; });

    const std::optional<int> status = wholeAnswerStatus(*reply);
    if (!status) {
        printConnectionFailure(QStringLiteral("whois.json"));
        emit readFailed();
        return;
    }
    const std::optional<QJsonArray> feed = feedOf(*status, *reply);
    if (!feed) {
        printNote("whois.json: the answer is not a list of stations\n");
        emit readFailed();
        return;
    }
    // The room is read when the list is drawn, a second after the answer.
    QTimer::singleShot(timings_.settle, this, [this, whois = *feed] {
        if (!stopped_)
            emit listChanged(WhoisOnline::read(whois, context_.selectedRoom()).listed);
    });
}

void OnlineStations::dropMonitorRequest()
{
    monitorWait_.stop();
    abandonReply(monitorReply_, this);
}

void OnlineStations::stop()
{
    stopped_ = true;
    dropMonitorRequest();
    monitorRunning_ = false;
    for (QPointer<QNetworkReply>& reply : oneShots_)
        abandonReply(reply, this);
    oneShots_.clear();
}

} // namespace quokka
