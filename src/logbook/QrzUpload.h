// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "logbook/UploadEndpoints.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QNetworkAccessManager;
class QNetworkReply;

namespace quokka {

// One pass of the "QRZ" button: one POST per record to the QRZ logbook API, one after the other,
// without blocking the GUI thread. A record whose request needs an "Error QRZ" box pauses the
// pass: errorBoxRequested is emitted and nothing more is sent until resume() is called, so the
// boxes come one after another and the pass goes on once each is answered.
class QrzUpload : public QObject {
    Q_OBJECT
public:
    QrzUpload(QNetworkAccessManager& network, const UploadEndpoints& endpoints, QObject* parent = nullptr);
    ~QrzUpload() override;

    // The form body of one request: KEY, ACTION=INSERT, ADIF, in this order.
    static QByteArray formBody(const QString& apiKey, const QString& adifRecord);

    // Starts the pass over `records` (kind "qrz" texts) with this API key.
    void start(QStringList records, QString apiKey);
    // Goes on after an error box was closed.
    void resume();

    bool isRunning() const { return running_; }

signals:
    void errorBoxRequested(const QString& title, const QString& text);
    // Every record was sent; `resultLines` is empty when no request gave a reply text.
    void finished(const QString& resultLines);

private:
    void sendNext();
    void onReplyFinished();

    QNetworkAccessManager& network_;
    UploadEndpoints endpoints_;
    QStringList records_;
    QString apiKey_;
    qsizetype next_ = 0;
    QString lines_;
    QPointer<QNetworkReply> reply_;
    bool running_ = false;
    bool waitingForBox_ = false;
};

} // namespace quokka
