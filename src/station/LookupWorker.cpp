// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/LookupWorker.h"

#include "base/AnswerDeadline.h"
#include "base/AppPaths.h"
#include "base/UiQueue.h"
#include "station/DmrIdReply.h"
#include "station/LookupParts.h"
#include "station/LookupPass.h"
#include "station/StationUrls.h"
#include "station/UserFileDownload.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace quokka {

LookupWorker::LookupWorker(const AppPaths& paths, const Services& services, GuardedMap<QrzCacheEntry>& qrzCache,
                           StationDirectory& directory, LookupQueue& lookupQueue, UiQueue& ui,
                           const std::atomic<bool>& paused)
    : paths_(paths), services_(services), qrzCache_(qrzCache), directory_(directory), lookupQueue_(lookupQueue),
      ui_(ui), paused_(paused), poll_(this)
{
    poll_.setSingleShot(true);
    poll_.setInterval(kPollMs);
    connect(&poll_, &QTimer::timeout, this, &LookupWorker::poll);
}

LookupWorker::~LookupWorker()
{
    // Nothing answers any more: replies still under way are cut without running their handlers.
    poll_.stop();
    download_.reset();
    ownStation_.reset();
    queued_.reset();
    if (network_) {
        for (QNetworkReply* reply : network_->findChildren<QNetworkReply*>()) {
            reply->disconnect();
            reply->abort();
        }
    }
}

void LookupWorker::begin()
{
    network_ = std::make_unique<QNetworkAccessManager>();
    StationFlags flags(paths_);
    QImage placeholder = flags.getFlagNoQRZ();
    // Only this thread asks the services for their TLS set-up: it is built on first use.
    // Braces, not parentheses: clang before 16 cannot build an aggregate from a parenthesised list.
    parts_ = std::make_unique<LookupParts>(LookupParts{*network_, services_, services_.sslConfiguration(),
                                                       StationPictures(paths_.imagesDir()), std::move(flags),
                                                       std::move(placeholder), qrzCache_, directory_, ui_});
    // Index the user file now, before the first station arrives, rather than in its pass.
    directory_.reload();
    poll();
}

void LookupWorker::poll()
{
    if (!paused_.load() && !queued_) {
        if (std::optional<LookupRequest> request = lookupQueue_.tryPop())
            return startPass(queued_, *request, true);
    }
    poll_.start();
}

void LookupWorker::lookupNow(const LookupRequest& request)
{
    if (!parts_)
        return;
    startPass(ownStation_, request, false);
}

void LookupWorker::startPass(std::unique_ptr<LookupPass>& slot, const LookupRequest& request, bool resumePolling)
{
    // A newer own-station pass replaces one still waiting for its picture.
    slot = std::make_unique<LookupPass>(*parts_, request);
    LookupPass* pass = slot.get();
    // Queued: the pass may finish inside run(), and is released only after run() has returned.
    connect(pass, &LookupPass::finished, this, [this, pass, &slot, resumePolling] {
        if (slot.get() != pass)
            return;
        slot.reset();
        if (resumePolling)
            poll_.start();
    }, Qt::QueuedConnection);
    pass->run();
}

void LookupWorker::queryDmrId(const QString& callsign)
{
    if (!parts_)
        return;
    if (callsign.isEmpty()) {
        emit dmrIdsFound({});
        return;
    }
    QNetworkRequest request(StationUrls::dmrIdQuery(services_.radioid(), callsign));
    request.setSslConfiguration(parts_->tls);
    request.setTransferTimeout(kDmrIdTimeoutMs);
    QNetworkReply* reply = network_->get(request);
    limitAnswerToTransferTimeout(reply);
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // No answer at all: the choices stay as they were.
        if (!status.isValid())
            return;
        emit dmrIdsFound(status.toInt() == 200 ? DmrIdReply::ids(reply->readAll()) : QStringList());
    });
}

void LookupWorker::downloadUserFile()
{
    if (download_)
        return;
    if (!parts_) {
        emit userFileDownloadFinished(false, QStringLiteral("The station lookup is not running"));
        return;
    }
    download_ = std::make_unique<UserFileDownload>(*network_, StationUrls::userFile(services_.radioidFiles()),
                                                   parts_->tls, paths_.databaseDir());
    connect(download_.get(), &UserFileDownload::finished, this, [this](bool ok, const QString& error) {
        if (ok)
            directory_.reload();
        download_.release()->deleteLater();
        emit userFileDownloadFinished(ok, error);
    }, Qt::QueuedConnection);
    download_->start();
}

} // namespace quokka
