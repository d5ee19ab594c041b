// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/LookupPass.h"

#include "base/AnswerDeadline.h"
#include "station/LookupParts.h"
#include "station/QrzPage.h"
#include "station/StationUrls.h"
#include "base/ReplyStatus.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace quokka {
namespace {

// Carries out one station lookup in up to three steps. run() posts what is known locally,
// fetchPage() and onPage() get the picture's address from the station's page, and fetchPicture()
// and onPicture() download, cache and show the picture. reply_ holds the one request under way;
// each handler clears it before the next step sets it again. Unless the pass is destroyed first,
// each path ends in one finish(), whose signal lets the owner release it. What was learned goes
// into qrzCache and decides how far the next pass for the callsign has to go.
QNetworkRequest requestFor(const QUrl& url, const QSslConfiguration& tls, int timeoutMs)
{
    QNetworkRequest request(url);
    request.setSslConfiguration(tls);
    request.setTransferTimeout(timeoutMs);
    return request;
}

} // namespace

LookupPass::LookupPass(LookupParts& parts, LookupRequest request, QObject* parent)
    : QObject(parent), parts_(parts), request_(std::move(request))
{
}

LookupPass::~LookupPass()
{
    // A pass can be destroyed while its reply is still under way, for instance when a newer
    // own-station pass takes its slot.
    dropReply();
}

void LookupPass::dropReply()
{
    abandonReply(reply_, this);
}

void LookupPass::run()
{
    const QString& callsign = request_.callsign;
    const RadioIdEntry station = parts_.directory.lookup(callsign);
    message_.callsign = callsign;
    message_.name = request_.name;
    message_.dmrId = station.id;
    message_.fullName = station.wholeName;
    message_.street = station.street;
    message_.flag = parts_.flags.flagFor(callsign);

    // The operator's own picture wins and is shown as it is.
    const QImage local = parts_.pictures.getCallsignImages(callsign);
    if (!local.isNull()) {
        post(local, false);
        return finish();
    }
    if (callsign.isEmpty()) {
        post(parts_.placeholder, false);
        return finish();
    }
    // No entry means the page was never asked for; an entry with an image, even a null one, is
    // final; an entry without an image holds an address to try again, or an empty one when there
    // is nothing to fetch.
    const std::optional<QrzCacheEntry> known = parts_.qrzCache.find(callsign);
    if (!known) {
        post(parts_.placeholder, false);
        return fetchPage();
    }
    if (known->image) {
        post(known->image->isNull() ? parts_.placeholder : *known->image, false);
        return finish();
    }
    post(parts_.placeholder, false);
    if (known->url.isEmpty())
        return finish();
    // An earlier download failed: the address is known, the picture is tried again.
    fetchPicture(QUrl(known->url));
}

void LookupPass::post(const QImage& picture, bool pictureOnly)
{
    // Works on a copy, because message_ is needed again when the downloaded picture follows.
    PhotoMessage message = message_;
    message.picture = picture;
    message.pictureOnly = pictureOnly;
    parts_.ui.post(std::move(message));
}

void LookupPass::fetchPage()
{
    page_ = StationUrls::qrzLookupPage(parts_.services.qrz(), request_.callsign);
    if (page_.isEmpty()) {
        parts_.qrzCache.insertOrAssign(request_.callsign, {QString(), std::nullopt});
        return finish();
    }
    reply_ = parts_.network.get(requestFor(page_, parts_.tls, kPageTimeoutMs));
    limitAnswerToTransferTimeout(reply_);
    connect(reply_, &QNetworkReply::finished, this, &LookupPass::onPage);
}

void LookupPass::onPage()
{
    // The member is cleared first, since fetchPicture() puts the next reply there. deleteLater()
    // leaves this reply readable until control is back in the event loop.
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    reply->deleteLater();
    QUrl address;
    if (reply->error() == QNetworkReply::NoError)
        address = StationUrls::pictureAddress(page_, QrzPage::mypicSource(reply->readAll()));
    // Found or not, the page is not asked for again during this run.
    const QString url = address.toString(QUrl::FullyEncoded);
    // Stored before the download starts, so that after a failure the next pass finds the address
    // and goes straight to the picture.
    parts_.qrzCache.insertOrAssign(request_.callsign, {url, std::nullopt});
    if (address.isEmpty())
        return finish();
    fetchPicture(address);
}

void LookupPass::fetchPicture(const QUrl& address)
{
    reply_ = parts_.network.get(requestFor(address, parts_.tls, kPictureTimeoutMs));
    limitAnswerToTransferTimeout(reply_);
    connect(reply_, &QNetworkReply::finished, this, &LookupPass::onPicture);
}

void LookupPass::onPicture()
{
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    reply->deleteLater();
    // A failed download stores nothing: the picture is tried again at the station's next lookup.
    if (reply->error() != QNetworkReply::NoError)
        return finish();
    const QString url = reply->request().url().toString(QUrl::FullyEncoded);
    const QImage scaled = StationPictures::scaledForPanel(reply->readAll());
    // Bytes that are no picture are remembered as such and never written to IMAGES/.
    parts_.qrzCache.insertOrAssign(request_.callsign, {url, scaled});
    // With a null image nothing more is posted: the placeholder from run() is already on the
    // panel.
    if (!scaled.isNull()) {
        parts_.pictures.store(request_.callsign, scaled);
        post(scaled, true);
    }
    finish();
}

void LookupPass::finish()
{
    emit finished();
}

} // namespace quokka
