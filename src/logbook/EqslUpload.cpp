// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/EqslUpload.h"

#include "base/AnswerDeadline.h"
#include "base/ReplyStatus.h"
#include "base/HtmlTree.h"
#include "logbook/NetworkFailure.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QtDebug>

#include <vector>

namespace quokka {
namespace {

// A part is small, but the service takes its time to import it.
constexpr int kRequestTimeoutMs = 60000;

// The text of every node below `document`, in document order, leaving out scripts and styles.
// Without recursion: a reply nests as deep as it likes.
QByteArray textOf(const GumboNode* document)
{
    QByteArray out;
    // Works as a stack: the last node pushed is the next one handled, so a node's children come
    // out before its later siblings.
    std::vector<const GumboNode*> pending{document};
    while (!pending.empty()) {
        const GumboNode* node = pending.back();
        pending.pop_back();
        switch (node->type) {
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_WHITESPACE:
        case GUMBO_NODE_CDATA:
            out += node->v.text.text;
            continue;
        case GUMBO_NODE_DOCUMENT:
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE:
            break;
        default:
            // Comment nodes land here and add nothing to the text.
            continue;
        }
        if (node->type == GUMBO_NODE_ELEMENT
            && (node->v.element.tag == GUMBO_TAG_SCRIPT || node->v.element.tag == GUMBO_TAG_STYLE))
            continue;
        // Gumbo stores a template's children in v.element just like an element's, so only the
        // document node reads the other union member.
        const GumboVector& children =
            node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children : node->v.element.children;
        // Pushed in reverse so that the first child is popped first: children a, b, c go on as c,
        // b, a and come off as a, b, c, which keeps document order.
        for (unsigned int i = children.length; i > 0; --i)
            pending.push_back(static_cast<const GumboNode*>(children.data[i - 1]));
    }
    return out;
}

} // namespace

EqslUpload::EqslUpload(QNetworkAccessManager& network, const UploadEndpoints& endpoints, QObject* parent)
    : QObject(parent), network_(network), endpoints_(endpoints)
{
}

EqslUpload::~EqslUpload()
{
    if (reply_) {
        // Disconnected before abort(), because abort() emits finished() and would otherwise run
        // onReplyFinished() on an object already being destroyed.
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
    }
}

QUrl EqslUpload::requestUrl(const QString& baseAddress, const QString& adifText, const QString& user,
                            const QString& password)
{
    // Assembled as bytes that are already encoded: a password "a+b&c" goes in as "a%2Bb%26c", so
    // it can neither start a new parameter nor be read as a space.
    const QByteArray address = baseAddress.toUtf8() + QByteArrayLiteral("/qslcard/importADIF.cfm?ADIFData=")
        + QUrl::toPercentEncoding(adifText) + QByteArrayLiteral("&EQSL_USER=") + QUrl::toPercentEncoding(user)
        + QByteArrayLiteral("&EQSL_PSWD=") + QUrl::toPercentEncoding(password);
    return QUrl::fromEncoded(address, QUrl::StrictMode);
}

QString EqslUpload::replyText(const QByteArray& html)
{
    const HtmlTree tree(html);
    if (!tree.document())
        return {};
    // With the line feeds gone, each reply takes one line in the text that sendNext() joins with
    // '\n'.
    return QString::fromUtf8(textOf(tree.document())).remove(QLatin1Char('\n'));
}

void EqslUpload::start(QList<EqslPart> parts, QString user, QString password)
{
    parts_ = std::move(parts);
    user_ = std::move(user);
    password_ = std::move(password);
    // Position, counters and replies all start afresh, so nothing of an earlier pass shows up in
    // this one's totals or text.
    next_ = 0;
    recordsSent_ = 0;
    recordsTotal_ = 0;
    for (const EqslPart& part : parts_)
        recordsTotal_ += part.records;
    replies_.clear();
    sendNext();
}

void EqslUpload::sendNext()
{
    // Reached after the last accepted part, and at once for an empty list: then replied() carries
    // an empty text and no request is made.
    if (next_ >= parts_.size()) {
        emit replied(replies_.join(QLatin1Char('\n')));
        emit finished();
        return;
    }
    QNetworkRequest request(requestUrl(endpoints_.eqsl, parts_.at(next_).adifText, user_, password_));
    request.setSslConfiguration(endpoints_.ssl);
    request.setTransferTimeout(kRequestTimeoutMs);
    // One request is under way at a time; the next part is sent from onReplyFinished() once this
    // one is accepted.
    reply_ = network_.get(request);
    limitAnswerToTransferTimeout(reply_);
    connect(reply_, &QNetworkReply::finished, this, &EqslUpload::onReplyFinished);
}

void EqslUpload::onReplyFinished()
{
    QNetworkReply* reply = reply_;
    // Cleared before anything else, since sendNext() below stores the next part's reply in the
    // same member.
    reply_ = nullptr;
    if (!reply)
        return;
    // Deletion waits for the event loop, so the reply can still be read below.
    reply->deleteLater();
    // An answer cut short is no answer: its records are not counted as sent.
    const std::optional<int> status = wholeAnswerStatus(*reply);
    if (status && *status == 200) {
        replies_.append(replyText(reply->readAll()));
        // Must come before ++next_, while next_ still names the part just answered. With parts of
        // 50, 50 and 20 records and a failure in the second, the report says 50 of 120.
        recordsSent_ += parts_.at(next_).records;
        ++next_;
        sendNext();
        return;
    }
    // The address carries the password, and Qt's error texts may quote it: the code only.
    EqslFailure failure;
    if (status) {
        qWarning() << "eQSL upload failed: HTTP status" << *status;
        failure.kind = EqslFailure::Kind::HttpStatus;
        failure.httpStatus = *status;
    } else {
        qWarning() << "eQSL upload failed:" << reply->error();
        failure.kind = isUnreachable(reply->error()) ? EqslFailure::Kind::Unreachable : EqslFailure::Kind::NoAnswer;
    }
    failure.recordsSent = recordsSent_;
    failure.recordsTotal = recordsTotal_;
    emit failed(failure);
    emit finished();
}

} // namespace quokka
