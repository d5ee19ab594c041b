// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace quokka {

// downloadUserFileAgain: the RadioID user file streamed to DATABASE/user.tmp, which then replaces
// DATABASE/user.csv in one rename. Any failure leaves user.csv as it was and removes user.tmp.
class UserFileDownload : public QObject {
    Q_OBJECT
public:
    // No bytes for this long ends the download as failed.
    static constexpr int kStallTimeoutMs = 60000;

    UserFileDownload(QNetworkAccessManager& network, QUrl url, QSslConfiguration tls, QString databaseDir,
                     QObject* parent = nullptr);
    ~UserFileDownload() override;

    void start();

    QString userFile() const;
    QString temporaryFile() const;

signals:
    // `error` is the failure's text when `ok` is false.
    void finished(bool ok, const QString& error);

private:
    void onReadyRead();
    void onFinished();
    void fail(const QString& error);
    void dropReply();

    QNetworkAccessManager& network_;
    QUrl url_;
    QSslConfiguration tls_;
    QString databaseDir_;
    QFile temporary_;
    QPointer<QNetworkReply> reply_;
    QString writeError_;
};

} // namespace quokka
