// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rooms/RoomEntry.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>

class QNetworkAccessManager;
class QNetworkReply;

namespace quokka {

class Services;

// Owner of the current master's room directory. Loads it on the GUI thread
// without blocking: the request runs in the shared network manager and the answer arrives as a
// signal. The manager and the services must outlive this object.
class RoomDirectory : public QObject {
    Q_OBJECT
public:
    enum class LoadOutcome {
        Replaced,    // the master answered 200 with a directory; it replaced the previous one
        KeptPrevious, // another status or a body that is no directory: the previous one stays
        Unreachable, // no answer at all; the console line was printed
        HostNotFound, // the master's name resolved to no address; the previous directory stays
    };
    Q_ENUM(LoadOutcome)

    RoomDirectory(QNetworkAccessManager& network, const Services& services, QObject* parent = nullptr,
                  std::chrono::milliseconds timeout = std::chrono::seconds(20));
    ~RoomDirectory() override;

    // loadRooms: load the directory of the master at `masterHost`. A load still running is
    // dropped, so the directory always belongs to the master asked for last.
    void loadRooms(const QString& masterHost, bool initialLoad);

    const RoomList& rooms() const { return loadedRooms_; }
    bool isLoading() const { return !reply_.isNull(); }

signals:
    // The boxes are to be rebuilt from rooms(): the load reached the master and the directory is
    // not empty. `initialLoad` is the flag the load was started with.
    void roomsReady(bool initialLoad);
    // Every load that was not dropped ends with this, after roomsReady when that came.
    void loadEnded(quokka::RoomDirectory::LoadOutcome outcome);
    // The load ended as HostNotFound: `host` is the name as configured, for the operator.
    void masterNotFound(const QString& host);

private:
    void finish(QNetworkReply* reply, const QString& masterHost, bool initialLoad);
    void dropRunningLoad();

    QNetworkAccessManager& network_;
    const Services& services_;
    std::chrono::milliseconds timeout_;
    RoomList loadedRooms_;
    QPointer<QNetworkReply> reply_;
    quint64 loadCount_ = 0;
};

} // namespace quokka
