// SPDX-License-Identifier: GPL-3.0-or-later
#include "testnet/CorvaneControl.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace quokka::testnet {

// Keeps a script and a log behind one mutex: the setters decide what respond() answers next, and
// the getters return copies of what it has recorded. respond() logs a request before judging it,
// so refused, dropped and unknown ones show up in requests() too. The JSON here is built before
// locking, so that respond() waits only while feed_ is replaced.
void CorvaneControl::setSpots(const std::vector<CorvaneSpot>& spots)
{
    QJsonArray array;
    for (const CorvaneSpot& spot : spots) {
        // The size is read before the append, so ids run 1, 2, 3 in list order.
        array.append(QJsonObject{
            {QStringLiteral("id"), int(array.size()) + 1}, // extra
            {QStringLiteral("callsign"), spot.callsign},
            {QStringLiteral("actividad"), spot.actividad},
            {QStringLiteral("fecha"), spot.fecha},
            {QStringLiteral("lugar"), spot.lugar},
            {QStringLiteral("tipo_lugar"), spot.tipo_lugar},
            {QStringLiteral("created_at"), spot.created_at},
        });
    }
    const std::lock_guard lock(mutex_);
    feed_ = {200, QJsonDocument(array).toJson(QJsonDocument::Compact)};
}

void CorvaneControl::setFeedResponse(const HttpResponse& response)
{
    const std::lock_guard lock(mutex_);
    feed_ = response;
}

void CorvaneControl::setPublishStatus(int status)
{
    const std::lock_guard lock(mutex_);
    publishStatus_ = status;
}

void CorvaneControl::setDropConnection(Endpoint endpoint, bool drop)
{
    const std::lock_guard lock(mutex_);
    (endpoint == Endpoint::Feed ? dropFeed_ : dropPublish_) = drop;
}

std::vector<QString> CorvaneControl::requests() const
{
    const std::lock_guard lock(mutex_);
    return requests_;
}

std::size_t CorvaneControl::feedRequests() const
{
    // Must match the text respond() records: method, one space, path. Other methods tried on the
    // feed path are not counted, while dropped GETs are.
    const QString feed = QStringLiteral("GET ") + QLatin1String(kFeedPath);
    const std::lock_guard lock(mutex_);
    return std::size_t(std::count(requests_.begin(), requests_.end(), feed));
}

std::vector<CorvanePost> CorvaneControl::posts() const
{
    const std::lock_guard lock(mutex_);
    return posts_;
}

std::optional<HttpResponse> CorvaneControl::respond(const QByteArray& method, const QString& path,
                                                    const QByteArray& contentType, const QByteArray& body)
{
    const std::lock_guard lock(mutex_);
    requests_.push_back(QString::fromLatin1(method) + QLatin1Char(' ') + path);
    if (path == QLatin1String(kFeedPath)) {
        if (method != "GET")
            return HttpResponse{405, "", "text/plain"};
        if (dropFeed_)
            return std::nullopt;
        return feed_;
    }
    if (path == QLatin1String(kPublishPath)) {
        if (method != "POST")
            return HttpResponse{405, "", "text/plain"};
        // Recorded before the drop is considered, so a test can find the form even when its sender
        // got no answer.
        posts_.push_back({contentType, body});
        if (dropPublish_)
            return std::nullopt;
        // For a 3xx status the Location is still missing here; CorvaneService::answer adds it.
        return HttpResponse{publishStatus_, "", "text/html"};
    }
    return HttpResponse{404, "", "text/plain"};
}

} // namespace quokka::testnet
