// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "testnet/CorvanePost.h"
#include "testnet/CorvaneSpot.h"
#include "testnet/HttpResponse.h"

#include <QString>
#include <mutex>
#include <optional>
#include <vector>

namespace quokka::testnet {

// The stand-in Corvane service's script and log, usable from any thread: what the spot feed
// (GET /clusters/quokka/api/) and the spot form (POST /api/crear-actividad/) answer, and what
// was asked. The service on the network thread asks respond() for every request it has read.
class CorvaneControl {
public:
    static constexpr const char* kFeedPath = "/clusters/quokka/api/";
    static constexpr const char* kPublishPath = "/api/crear-actividad/";
    // Where a 3xx answer to the form points; a client that follows it shows up in requests().
    static constexpr const char* kRedirectPath = "/usuario-no-permitido/";

    enum class Endpoint { Feed, Publish };

    // The feed lists these spots, in this order (none at first).
    void setSpots(const std::vector<CorvaneSpot>& spots);
    // The feed answers with this instead (another status, a body that is no feed) until setSpots.
    void setFeedResponse(const HttpResponse& response);
    // The status the form is answered with (200 at first); a 3xx carries a Location.
    void setPublishStatus(int status);
    // Requests to the endpoint are read whole and then the connection is closed without an answer.
    void setDropConnection(Endpoint endpoint, bool drop);

    // "GET /clusters/quokka/api/", "POST /api/crear-actividad/" …, in order of arrival.
    std::vector<QString> requests() const;
    std::size_t feedRequests() const;
    std::vector<CorvanePost> posts() const;

    // For the service: the answer to one request, or nothing to drop the connection.
    std::optional<HttpResponse> respond(const QByteArray& method, const QString& path, const QByteArray& contentType,
                                        const QByteArray& body);

private:
    mutable std::mutex mutex_;
    HttpResponse feed_{200, "[]"};
    int publishStatus_ = 200;
    bool dropFeed_ = false;
    bool dropPublish_ = false;
    std::vector<QString> requests_;
    std::vector<CorvanePost> posts_;
};

} // namespace quokka::testnet
