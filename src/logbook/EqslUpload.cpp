// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/EqslUpload.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QtDebug>
#include <gumbo.h>

namespace quokka {
namespace {

// A whole log goes up in one request and the service takes its time to import it.
constexpr int kRequestTimeoutMs = 120000;

void appendText(const GumboNode* node, QByteArray& out)
{
    switch (node->type) {
    case GUMBO_NODE_TEXT:
    case GUMBO_NODE_WHITESPACE:
    case GUMBO_NODE_CDATA:
        out += node->v.text.text;
        return;
    case GUMBO_NODE_DOCUMENT:
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE:
        break;
    default:
        return;
    }
    if (node->type == GUMBO_NODE_ELEMENT
        && (node->v.element.tag == GUMBO_TAG_SCRIPT || node->v.element.tag == GUMBO_TAG_STYLE))
        return;
    const GumboVector& children =
        node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children : node->v.element.children;
    for (unsigned int i = 0; i < children.length; ++i)
        appendText(static_cast<const GumboNode*>(children.data[i]), out);
}

} // namespace

EqslUpload::EqslUpload(QNetworkAccessManager& network, const UploadEndpoints& endpoints, QObject* parent)
    : QObject(parent), network_(network), endpoints_(endpoints)
{
}

EqslUpload::~EqslUpload()
{
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
    }
}

QUrl EqslUpload::requestUrl(const QString& baseAddress, const QString& adifText, const QString& user,
                            const QString& password)
{
    const QByteArray address = baseAddress.toUtf8() + QByteArrayLiteral("/qslcard/importADIF.cfm?ADIFData=")
        + QUrl::toPercentEncoding(adifText) + QByteArrayLiteral("&EQSL_USER=") + QUrl::toPercentEncoding(user)
        + QByteArrayLiteral("&EQSL_PSWD=") + QUrl::toPercentEncoding(password);
    return QUrl::fromEncoded(address, QUrl::StrictMode);
}

QString EqslUpload::replyText(const QByteArray& html)
{
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, html.constData(),
                                                   static_cast<size_t>(html.size()));
    QByteArray text;
    appendText(output->document, text);
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    return QString::fromUtf8(text).remove(QLatin1Char('\n'));
}

void EqslUpload::start(const QString& adifText, const QString& user, const QString& password)
{
    QNetworkRequest request(requestUrl(endpoints_.eqsl, adifText, user, password));
    request.setSslConfiguration(endpoints_.ssl);
    request.setTransferTimeout(kRequestTimeoutMs);
    reply_ = network_.get(request);
    connect(reply_, &QNetworkReply::finished, this, &EqslUpload::onReplyFinished);
}

void EqslUpload::onReplyFinished()
{
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    if (!reply)
        return;
    reply->deleteLater();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && status.toInt() == 200) {
        emit replied(replyText(reply->readAll()));
    } else {
        // The address carries the password, and Qt's error texts may quote it: the code only.
        if (status.isValid())
            qWarning() << "eQSL upload failed: HTTP status" << status.toInt();
        else
            qWarning() << "eQSL upload failed:" << reply->error();
    }
    emit finished();
}

} // namespace quokka
