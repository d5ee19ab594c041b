// SPDX-License-Identifier: GPL-3.0-or-later
#include "rooms/RoomDirectory.h"

#include "rooms/DirectoryHttp.h"
#include "rooms/DirectoryJson.h"
#include "base/AnswerDeadline.h"
#include "base/ReplyStatus.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace quokka {
namespace {

const QString kResource = QStringLiteral("rooms4.json");

} // namespace

RoomDirectory::RoomDirectory(QNetworkAccessManager& network, const Services& services, QObject* parent,
                             std::chrono::milliseconds timeout)
    : QObject(parent), network_(network), services_(services), timeout_(timeout)
{
}

RoomDirectory::~RoomDirectory()
{
    dropRunningLoad();
}

void RoomDirectory::loadRooms(const QString& masterHost, bool initialLoad)
{
    dropRunningLoad();
    const quint64 load = ++loadCount_;

    const QUrl url = roomDirectoryUrl(services_, masterHost);
    if (!url.isValid()) {
        // A master setting that is no host cannot be reached; say so the way a failed connection
        // does, but from the event loop like every other ending.
        QTimer::singleShot(0, this, [this, load] {
            if (load != loadCount_)
                return; // dropped by a later load
            printConnectionFailure(kResource);
            emit loadEnded(LoadOutcome::Unreachable);
        });
        return;
    }

    QNetworkReply* reply = network_.get(directoryRequest(url, services_, timeout_));
    limitAnswerToTransferTimeout(reply);
    reply_ = reply;
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, masterHost, initialLoad] { finish(reply, masterHost, initialLoad); });
}

void RoomDirectory::finish(QNetworkReply* reply, const QString& masterHost, bool initialLoad)
{
    reply->deleteLater();
    if (reply != reply_)
        return;
    reply_.clear();

    const std::optional<int> status = answeredStatus(*reply);
    // A name that does not exist is a setting to correct, not a network to wait for.
    if (!status && reply->error() == QNetworkReply::HostNotFoundError) {
        printConnectionFailure(kResource);
        emit masterNotFound(masterHost);
        emit loadEnded(LoadOutcome::HostNotFound);
        return;
    }
    if (!status) {
        printConnectionFailure(kResource);
        emit loadEnded(LoadOutcome::Unreachable);
        return;
    }

    LoadOutcome outcome = LoadOutcome::KeptPrevious;
    if (*status == 200) {
        if (std::optional<RoomList> rooms = parseRoomList(reply->readAll())) {
            loadedRooms_ = std::move(*rooms);
            outcome = LoadOutcome::Replaced;
        }
    }
    if (!loadedRooms_.isEmpty())
        emit roomsReady(initialLoad);
    emit loadEnded(outcome);
}

void RoomDirectory::dropRunningLoad()
{
    abandonReply(reply_, this);
}

} // namespace quokka
