// SPDX-License-Identifier: GPL-3.0-or-later
#include "rooms/DirectoryMasters.h"

#include "rooms/DirectoryHttp.h"
#include "rooms/DirectoryJson.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <memory>

namespace quokka {

// Fetches the master list in two halves: constructing the object sends the request, and wait()
// blocks on the reply and turns it into a MasterListLoad. loadMasterList does both in one call,
// for callers with nothing to do in between.
PendingMasterList::PendingMasterList(QNetworkAccessManager& network, const Services& services,
                                     std::chrono::milliseconds timeout)
    : reply_(network.get(directoryRequest(masterListUrl(services), services, timeout)))
{
}

PendingMasterList::~PendingMasterList() = default;

MasterListLoad PendingMasterList::wait()
{
    // A reply that finished before this call will not emit finished again, so entering the loop
    // then would never return.
    if (!reply_->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply_.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }

    MasterListLoad load;
    const std::optional<int> status = answeredStatus(*reply_);
    if (!status) {
        printConnectionFailure(QStringLiteral("masters.json"));
        return load;
    }
    load.reached = true;
    // Any other status leaves `masters` empty while `reached` stays true, which tells a refusing
    // host from an unreachable one.
    if (*status == 200)
        load.masters = parseMasterList(reply_->readAll());
    return load;
}

MasterListLoad loadMasterList(QNetworkAccessManager& network, const Services& services, std::chrono::milliseconds timeout)
{
    return PendingMasterList(network, services, timeout).wait();
}

} // namespace quokka
