// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>

class QNetworkAccessManager;
class QNetworkReply;

namespace quokka {

class Services;

// queryVersion: once per start, the update site's version file, and a signal when it names a newer
// version than the running one. The request runs on the GUI thread through the shared network
// manager, so it never holds anything up; an update site out of reach only writes a console line.
class VersionCheck : public QObject {
    Q_OBJECT
public:
    VersionCheck(QNetworkAccessManager& network, const Services& services, QString appVersion,
                 std::chrono::milliseconds timeout = std::chrono::seconds(20), QObject* parent = nullptr);
    ~VersionCheck() override;

    void queryVersion();
    // Drops a request still on its way (shutdown).
    void stop();

    // True when `latest` is a later version than `running`, comparing the dot-separated numbers
    // one by one (0.13 and 0.12.1 are later than 0.12; 0.9 is not). A text that is no version
    // number is never later.
    static bool isNewer(const QString& latest, const QString& running);

signals:
    void newerVersion(const QString& version);
    // The check is over, with or without news.
    void finished();

private:
    void answered(QNetworkReply* reply);

    QNetworkAccessManager& network_;
    const Services& services_;
    QString appVersion_;
    std::chrono::milliseconds timeout_;
    QPointer<QNetworkReply> reply_;
};

} // namespace quokka
