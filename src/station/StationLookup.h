// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/AppPaths.h"
#include "config/Services.h"
#include "station/GuardedMap.h"
#include "station/LookupQueue.h"
#include "station/QrzCacheEntry.h"
#include "station/RadioIdEntry.h"
#include "station/StationDirectory.h"

#include <QObject>
#include <QStringList>
#include <QThread>
#include <QUrl>
#include <atomic>
#include <memory>
#include <optional>

namespace quokka {

class LookupWorker;
class UiQueue;

// Who is on the air: picture, flag, callsign, DMR ID, name and place of every station taken from
// lookupQueue, posted to the UI queue as PhotoMessage. Owns the lookup thread (one for the whole
// run: paused, never doubled, during own transmissions), qrzCache and the RadioID cache, the
// indexed user file, the DMR-ID query and the user-file download. Created and used on the GUI
// thread; nothing here blocks it.
class StationLookup : public QObject {
    Q_OBJECT
public:
    StationLookup(AppPaths paths, Services services, QString noIdCallText, LookupQueue& lookupQueue, UiQueue& ui,
                  QObject* parent = nullptr);
    ~StationLookup() override; // stop()

    // html_thread: starts the lookup thread; it indexes the user file, then takes one request from
    // lookupQueue every 0.5 s. A second start() while running does nothing.
    void start();
    // Ends the lookup thread and joins it; requests and downloads under way are cut.
    void stop();
    bool isRunning() const { return thread_.isRunning(); }

    // The lookup thread takes nothing from lookupQueue while paused; a pass under way goes on.
    void pause();
    void resume();
    bool isPaused() const { return paused_.load(); }

    // Start of an own transmission: pause, and look up the own station now
    // without waiting for the queue, so it is shown even when talkers are still queued. Call
    // resume() at the end of the transmission.
    void pauseForOwnTransmission(const QString& ownCallsign);

    // firstNameOf: the cached first name, or NO_ID_CALL; never searches (GUI thread).
    QString firstNameOf(const QString& callsign) const { return directory_.firstNameOf(callsign); }
    // The RadioID cache entry, for the QSO dialog.
    std::optional<RadioIdEntry> radioIdEntry(const QString& callsign) const { return directory_.cached(callsign); }

    // queryDmrId: the DMR IDs RadioID holds for the callsign arrive in dmrIdsFound (none: an empty
    // list; a service that cannot be reached: no signal). Needs start().
    void queryDmrId(const QString& callsign);

    // downloadUserFileAgain: downloads the user file again. False (and nothing started) while a
    // download runs or before start(); otherwise userFileDownloadFinished follows.
    bool downloadUserFileAgain();
    // Start-up: the same when DATABASE/user.csv does not exist.
    bool downloadUserFileIfMissing();
    bool isDownloading() const { return downloading_; }

    // The station's QRZ page, opened by a click on its picture.
    QUrl qrzPage(const QString& callsign) const;

    const AppPaths& paths() const { return paths_; }

signals:
    void dmrIdsFound(const QStringList& ids);
    void userFileDownloadStarted();
    // After a successful download the new file is indexed and replaces the old one; cached
    // stations keep what they had. On failure the old file is kept and `error` says why.
    void userFileDownloadFinished(bool ok, const QString& error);

private:
    const AppPaths paths_;
    const Services services_;
    LookupQueue& lookupQueue_;
    UiQueue& ui_;
    StationDirectory directory_;           // the RadioID cache and the user file
    GuardedMap<QrzCacheEntry> qrzCache_;
    std::atomic<bool> paused_{false};
    bool downloading_ = false;
    QThread thread_;
    std::unique_ptr<LookupWorker> worker_; // lives on thread_, destroyed there
};

} // namespace quokka
