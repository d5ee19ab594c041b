// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/QrzUpload.h"

#include "base/AnswerDeadline.h"
#include "base/ReplyStatus.h"
#include "logbook/NetworkFailure.h"
#include "logbook/QrzReply.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace quokka {
namespace {
// The API gives no time-out of its own; one record is small, so a silent server is given up on.
constexpr int kRequestTimeoutMs = 30000;
} // namespace

// Sends a queue of records one request at a time. start() fills the queue and calls sendNext(),
// which posts the record at next_ and hands over to onReplyFinished(). That reads the outcome,
// collects reply text in lines_, and either calls sendNext() again or sets waitingForBox_ and
// stops until resume(). When next_ reaches the end, the collected lines go out with finished.
QrzUpload::QrzUpload(QNetworkAccessManager& network, const UploadEndpoints& endpoints, QObject* parent)
    : QObject(parent), network_(network), endpoints_(endpoints)
{
}

QrzUpload::~QrzUpload()
{
    // The disconnect has to come before abort(), because abort() emits finished and would
    // otherwise run onReplyFinished() on an object that is being destroyed.
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
    }
}

QByteArray QrzUpload::formBody(const QString& apiKey, const QString& adifRecord)
{
    // Both values are percent-encoded so that a '&', '=' or '+' inside them cannot split or alter
    // the form: "A&B" travels as "A%26B".
    return QByteArrayLiteral("KEY=") + QUrl::toPercentEncoding(apiKey) + QByteArrayLiteral("&ACTION=INSERT&ADIF=")
        + QUrl::toPercentEncoding(adifRecord);
}

void QrzUpload::start(QStringList records, QString apiKey)
{
    records_ = std::move(records);
    apiKey_ = std::move(apiKey);
    next_ = 0;
    lines_.clear();
    running_ = true;
    waitingForBox_ = false;
    sendNext();
}

void QrzUpload::resume()
{
    // A call with no box pending does nothing, so a stray resume() cannot put a second request
    // beside the one in flight.
    if (!waitingForBox_)
        return;
    waitingForBox_ = false;
    sendNext();
}

void QrzUpload::sendNext()
{
    // An empty list ends here during start() itself, so finished must be connected before start()
    // is called.
    if (next_ >= records_.size()) {
        running_ = false;
        emit finished(lines_);
        return;
    }
    QNetworkRequest request(QUrl(endpoints_.qrzLogbook + QStringLiteral("/api")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    request.setSslConfiguration(endpoints_.ssl);
    request.setTransferTimeout(kRequestTimeoutMs);
    reply_ = network_.post(request, formBody(apiKey_, records_.at(next_)));
    limitAnswerToTransferTimeout(reply_);
    // The index moves on before the answer is known, so a failed record is not sent again:
    // resume() goes on with the one after it.
    ++next_;
    connect(reply_, &QNetworkReply::finished, this, &QrzUpload::onReplyFinished);
}

void QrzUpload::onReplyFinished()
{
    // The member is cleared first because sendNext() below stores the next reply in it.
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    if (!reply)
        return;
    reply->deleteLater();

    // An answer cut short is no answer, however well it began.
    const std::optional<int> status = wholeAnswerStatus(*reply);
    QrzReply outcome;
    if (status)
        outcome = QrzReply::interpret(QrzReply::Transport::Answered, *status, reply->readAll());
    else if (isUnreachable(reply->error()))
        outcome = QrzReply::interpret(QrzReply::Transport::Unreachable, 0, {});
    else
        outcome = QrzReply::interpret(QrzReply::Transport::OtherFailure, 0, {});

    if (outcome.replyText)
        lines_ += QrzReply::resultLines(*outcome.replyText);
    if (!outcome.errorBox.isEmpty()) {
        waitingForBox_ = true;
        emit errorBoxRequested(QrzReply::errorTitle(), outcome.errorBox);
        return;
    }
    sendNext();
}

} // namespace quokka
