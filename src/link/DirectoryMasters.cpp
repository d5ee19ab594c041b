// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/DirectoryMasters.h"

#include "link/DirectoryHttp.h"
#include "link/DirectoryJson.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <memory>

namespace quokka {

// Fetches the master list and blocks its caller until the request has finished, while a local
// event loop keeps handling this thread's other events. No HTTP status leaves reached false; any
// status sets it, but only a 200 has its body parsed, so reached with no masters is a possible
// result.
MasterListLoad cargarservidores(QNetworkAccessManager& network, const Services& services, std::chrono::milliseconds timeout)
{
    const std::unique_ptr<QNetworkReply> reply(network.get(directoryRequest(masterListUrl(services), services, timeout)));
    // A reply that has already finished will not signal again, and the loop would then have
    // nothing to end it.
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }

    MasterListLoad load;
    const std::optional<int> status = answeredStatus(*reply);
    if (!status) {
        printConnectionFailure(QStringLiteral("masters.json"));
        return load;
    }
    load.reached = true;
    if (*status == 200)
        load.masters = parseMasterList(reply->readAll());
    return load;
}

} // namespace quokka
