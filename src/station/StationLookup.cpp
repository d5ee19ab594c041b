// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/StationLookup.h"

#include "station/LookupWorker.h"
#include "station/StationUrls.h"

#include <QDir>
#include <QFileInfo>

namespace quokka {

// Runs one worker object on its own thread and lets the GUI thread steer it through posted calls.
// start() builds the worker, moves it over and posts begin(); stop() ends the event loop and joins
// the thread, on which the worker is destroyed, so worker_ is null before start() and after
// stop(). Methods that post to the worker test for that null pointer first. The pause flag is
// atomic because the worker is handed it too, while downloading_ is touched only on the GUI
// thread.
StationLookup::StationLookup(AppPaths paths, Services services, QString noIdCallText, LookupQueue& lookupQueue,
                             UiQueue& ui, QObject* parent)
    : QObject(parent), paths_(std::move(paths)), services_(std::move(services)), lookupQueue_(lookupQueue), ui_(ui),
      directory_(QDir(paths_.databaseDir()).filePath(QStringLiteral("user.csv")), std::move(noIdCallText))
{
    thread_.setObjectName(QStringLiteral("html_thread"));
    // The worker and its network replies belong to the lookup thread: they are destroyed on it,
    // after its event loop has ended and before stop() returns.
    connect(&thread_, &QThread::finished, &thread_, [this] { worker_.reset(); }, Qt::DirectConnection);
}

StationLookup::~StationLookup()
{
    stop();
}

void StationLookup::start()
{
    if (thread_.isRunning())
        return;
    worker_ = std::make_unique<LookupWorker>(paths_, services_, qrzCache_, directory_, lookupQueue_, ui_, paused_);
    // An object with a parent cannot change threads, so the worker is given none. After the move,
    // queued calls to it run on thread_.
    worker_->moveToThread(&thread_);
    connect(worker_.get(), &LookupWorker::dmrIdsFound, this, &StationLookup::dmrIdsFound, Qt::QueuedConnection);
    connect(worker_.get(), &LookupWorker::userFileDownloadFinished, this, [this](bool ok, const QString& error) {
        downloading_ = false;
        emit userFileDownloadFinished(ok, error);
    }, Qt::QueuedConnection);
    thread_.start();
    QMetaObject::invokeMethod(worker_.get(), &LookupWorker::begin, Qt::QueuedConnection);
}

void StationLookup::stop()
{
    if (!thread_.isRunning())
        return;
    thread_.quit();
    thread_.wait();
    // A download cut off here may never report its end, and a flag left set would make
    // downloadUserFileAgain() refuse after the next start().
    downloading_ = false;
}

void StationLookup::pause()
{
    paused_ = true;
}

void StationLookup::resume()
{
    paused_ = false;
}

void StationLookup::pauseForOwnTransmission(const QString& ownCallsign)
{
    pause();
    if (!worker_)
        return;
    QMetaObject::invokeMethod(worker_.get(), [worker = worker_.get(), ownCallsign] {
        worker->lookupNow({ownCallsign, QString()});
    }, Qt::QueuedConnection);
}

void StationLookup::queryDmrId(const QString& callsign)
{
    if (!worker_)
        return;
    QMetaObject::invokeMethod(worker_.get(), [worker = worker_.get(), callsign] { worker->queryDmrId(callsign); },
                              Qt::QueuedConnection);
}

bool StationLookup::downloadUserFileAgain()
{
    if (!worker_ || downloading_)
        return false;
    // Set before the call is posted, so a second request made while the first still waits in the
    // worker's event queue is refused.
    downloading_ = true;
    emit userFileDownloadStarted();
    QMetaObject::invokeMethod(worker_.get(), &LookupWorker::downloadUserFile, Qt::QueuedConnection);
    return true;
}

bool StationLookup::downloadUserFileIfMissing()
{
    if (QFileInfo::exists(directory_.userFile()))
        return false;
    return downloadUserFileAgain();
}

QUrl StationLookup::qrzPage(const QString& callsign) const
{
    return StationUrls::qrzLookupPage(services_.qrz(), callsign);
}

} // namespace quokka
