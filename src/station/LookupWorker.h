// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "station/LookupQueue.h"

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <atomic>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace quokka {

class LookupPass;
class StationDirectory;
class UiQueue;
class UserFileDownload;
class Services;
class AppPaths;
struct LookupParts;
struct QrzCacheEntry;
template <typename Value> class GuardedMap;

// html_thread: lives on the lookup thread with its own event loop, so its network requests, page
// parsing, picture scaling and user-file index never touch the GUI thread, and a slow QRZ never
// stalls anything but this station's picture. Every method runs on the lookup thread.
class LookupWorker : public QObject {
    Q_OBJECT
public:
    static constexpr int kPollMs = 500;
    static constexpr int kDmrIdTimeoutMs = 20000;

    LookupWorker(const AppPaths& paths, const Services& services, GuardedMap<QrzCacheEntry>& qrzCache,
                 StationDirectory& directory, LookupQueue& lookupQueue, UiQueue& ui, const std::atomic<bool>& paused);
    ~LookupWorker() override;

    // Network, flags, user-file index; then the first look at the queue.
    void begin();
    // One pass now, paused or not, beside a pass that may be running.
    void lookupNow(const LookupRequest& request);
    // Asks RadioID for the callsign's DMR IDs; they arrive in dmrIdsFound.
    void queryDmrId(const QString& callsign);
    // downloadUserFileAgain; the index is rebuilt before the end is reported.
    void downloadUserFile();

signals:
    void dmrIdsFound(const QStringList& ids);
    void userFileDownloadFinished(bool ok, const QString& error);

private:
    void poll();
    void startPass(std::unique_ptr<LookupPass>& slot, const LookupRequest& request, bool resumePolling);

    const AppPaths& paths_;
    const Services& services_;
    GuardedMap<QrzCacheEntry>& qrzCache_;
    StationDirectory& directory_;
    LookupQueue& lookupQueue_;
    UiQueue& ui_;
    const std::atomic<bool>& paused_;

    // Declared first, destroyed last: the passes and the download hold replies of it.
    std::unique_ptr<QNetworkAccessManager> network_;
    std::unique_ptr<LookupParts> parts_;
    QTimer poll_;
    std::unique_ptr<LookupPass> queued_;     // the pass of a request taken from lookupQueue
    std::unique_ptr<LookupPass> ownStation_; // the pass at the start of an own transmission
    std::unique_ptr<UserFileDownload> download_;
};

} // namespace quokka
