// SPDX-License-Identifier: GPL-3.0-or-later
#include "cluster/SpotPublisher.h"

#include "base/AnswerDeadline.h"
#include "cluster/CorvaneHttp.h"
#include "cluster/OneShotUpload.h"
#include "config/Services.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <algorithm>

namespace quokka {

// Sends each spot form as its own POST and keeps the reply in inFlight_ until it finishes.
// finish() then turns the reply's status into a PublishAnswer and emits it, while dropAll(), also
// run on destruction, aborts what is left without emitting anything.
SpotPublisher::SpotPublisher(QNetworkAccessManager& network, const Services& services, QObject* parent,
                             std::chrono::milliseconds timeout)
    : QObject(parent), network_(network), services_(services), timeout_(timeout)
{
}

SpotPublisher::~SpotPublisher()
{
    dropAll();
}

void SpotPublisher::postSpot(const SpotForm& form)
{
    QNetworkRequest request = corvaneRequest(spotFormUrl(services_), services_, timeout_);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    // A 301 is the service's "not allowed", to be reported as such, not a place to go on to.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    const QByteArray body = form.encoded();
    // The upload device is sequential and buffering is off, so Qt cannot work out the length
    // itself and needs it stated.
    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    // A form the service may already hold is never sent a second time behind the operator's back.
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    auto* upload = new OneShotUpload(body);
    QNetworkReply* reply = network_.post(request, upload);
    limitAnswerToTransferTimeout(reply);
    // The reply reads from the device while sending, so it becomes the owner and both are freed
    // together.
    upload->setParent(reply);
    inFlight_.emplace_back(reply);
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finish(reply); });
}

void SpotPublisher::finish(QNetworkReply* reply)
{
    // This runs inside the reply's own finished signal, so deletion waits for the event loop; the
    // status can still be read below.
    reply->deleteLater();
    std::erase_if(inFlight_, [reply](const QPointer<QNetworkReply>& r) { return r.isNull() || r == reply; });
    emit answered(publishAnswerFor(corvaneStatus(*reply)));
}

void SpotPublisher::dropAll()
{
    std::vector<QPointer<QNetworkReply>> replies;
    // The list is emptied first, so the loop works on a private copy that nothing called from it
    // can change.
    replies.swap(inFlight_);
    for (const QPointer<QNetworkReply>& reply : replies) {
        if (reply.isNull())
            continue;
        // Must come before abort(), which makes the reply emit finished; still connected, finish()
        // would report the dropped publication as NoService.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

} // namespace quokka
