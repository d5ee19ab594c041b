// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "logbook/UploadEndpoints.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace quokka {

// One pass of the "eQSL" button: the whole log in one GET to the eQSL ADIF import, without
// blocking the GUI thread. Only a reply with status 200 is reported; a failure shows nothing.
class EqslUpload : public QObject {
    Q_OBJECT
public:
    EqslUpload(QNetworkAccessManager& network, const UploadEndpoints& endpoints, QObject* parent = nullptr);
    ~EqslUpload() override;

    // The request address: path /qslcard/importADIF.cfm with ADIFData, EQSL_USER and EQSL_PSWD,
    // every value percent-encoded so that "&", "#", "+" and the like arrive as typed.
    static QUrl requestUrl(const QString& baseAddress, const QString& adifText, const QString& user,
                           const QString& password);

    // The text content of an HTML reply, without its line feeds; empty for a reply with more
    // start tags than HtmlTree parses.
    static QString replyText(const QByteArray& html);

    void start(const QString& adifText, const QString& user, const QString& password);

signals:
    // The service answered with status 200; `text` is what to show.
    void replied(const QString& text);
    // Emitted last, whatever happened.
    void finished();

private:
    void onReplyFinished();

    QNetworkAccessManager& network_;
    UploadEndpoints endpoints_;
    QPointer<QNetworkReply> reply_;
};

} // namespace quokka
