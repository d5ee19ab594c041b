// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "logbook/EqslParts.h"
#include "logbook/UploadEndpoints.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace quokka {

// Why an eQSL upload stopped, and how far it had come.
struct EqslFailure {
    enum class Kind {
        Unreachable, // the host could not be reached
        HttpStatus,  // the service answered with a status other than 200
        NoAnswer,    // anything else: no answer in time, a broken connection
    };
    Kind kind = Kind::NoAnswer;
    int httpStatus = 0;
    qsizetype recordsSent = 0; // in the parts the service accepted before
    qsizetype recordsTotal = 0;
};

// One pass of the "eQSL" button: the log in parts (eqslUploadParts), one GET to the eQSL ADIF
// import after the other, without blocking the GUI thread. The first part that fails ends the
// pass, and the failure is reported: the parts after it would only meet the same fault.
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

    void start(QList<EqslPart> parts, QString user, QString password);

signals:
    // Every part was answered with status 200; `text` is what to show: each part's reply text,
    // one line each.
    void replied(const QString& text);
    // A part failed; nothing more was sent.
    void failed(const quokka::EqslFailure& failure);
    // Emitted last, whatever happened.
    void finished();

private:
    void sendNext();
    void onReplyFinished();

    QNetworkAccessManager& network_;
    UploadEndpoints endpoints_;
    QList<EqslPart> parts_;
    QString user_;
    QString password_;
    qsizetype next_ = 0;
    qsizetype recordsSent_ = 0;
    qsizetype recordsTotal_ = 0;
    QStringList replies_;
    QPointer<QNetworkReply> reply_;
};

} // namespace quokka
