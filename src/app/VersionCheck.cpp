// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/VersionCheck.h"

#include "base/AnswerDeadline.h"
#include "config/Services.h"
#include "base/ReplyStatus.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QUrl>
#include <cstdio>
#include <optional>

namespace quokka {
namespace {

// "0.12.1" → {0, 12, 1}; nothing for a text that is no dotted version number.
std::optional<QList<qulonglong>> versionNumbers(const QString& text)
{
    // One to six groups of one to nine digits, so each part fits its integer type. "0.12-beta" and
    // an empty text do not match.
    static const QRegularExpression form(QStringLiteral("^[0-9]{1,9}(\\.[0-9]{1,9}){0,5}$"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    QList<qulonglong> numbers;
    for (const QString& part : text.split(QLatin1Char('.')))
        numbers << part.toULongLong();
    return numbers;
}

} // namespace

VersionCheck::VersionCheck(QNetworkAccessManager& network, const Services& services, QString appVersion,
                           std::chrono::milliseconds timeout, QObject* parent)
    : QObject(parent), network_(network), services_(services), appVersion_(std::move(appVersion)), timeout_(timeout)
{
}

VersionCheck::~VersionCheck()
{
    // The network manager owns the reply, which could otherwise outlive this object.
    stop();
}

bool VersionCheck::isNewer(const QString& latest, const QString& running)
{
    const std::optional<QList<qulonglong>> a = versionNumbers(latest);
    const std::optional<QList<qulonglong>> b = versionNumbers(running);
    if (!a || !b)
        return false;
    // Missing parts count as 0, so 0.12 and 0.12.0 are equal. The first differing part decides:
    // 0.13 against 0.12.1 is settled by 13 > 12, and the last 1 is not looked at.
    for (qsizetype i = 0; i < std::max(a->size(), b->size()); ++i) {
        const qulonglong x = a->value(i, 0);
        const qulonglong y = b->value(i, 0);
        if (x != y)
            return x > y;
    }
    return false;
}

void VersionCheck::queryVersion()
{
    QNetworkRequest request(QUrl(services_.updateSite() + QStringLiteral("/software/version_nacional/VERSION")));
    request.setSslConfiguration(services_.sslConfiguration());
    request.setTransferTimeout(int(timeout_.count()));
    QNetworkReply* reply = network_.get(request);
    limitAnswerToTransferTimeout(reply);
    // Remembered so that answered() can tell the current request from one that was dropped or
    // replaced.
    reply_ = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { answered(reply); });
}

void VersionCheck::answered(QNetworkReply* reply)
{
    // Deletion is deferred because this runs inside the reply's own signal. It comes before the
    // check below, so a reply that is no longer current is freed as well.
    reply->deleteLater();
    if (reply != reply_)
        return;
    // Cleared before any signal goes out, so a handler that calls stop() finds no request under
    // way.
    reply_.clear();
    const std::optional<int> status = wholeAnswerStatus(*reply);
    // No status is handled as a failed connection; a status other than 200 ends the check without
    // a message.
    if (!status) {
        const QByteArray line = "Failed to establish a new connection with " + reply->url().host().toUtf8() + " version\n";
        std::fwrite(line.constData(), 1, std::size_t(line.size()), stdout);
        // Makes the line appear at once even when standard output is a pipe or a file.
        std::fflush(stdout);
    } else if (*status == 200) {
        const QString latest = QString::fromUtf8(reply->readAll()).trimmed();
        // Text that is not a version number, such as an HTML page served with status 200, compares
        // as not newer and is ignored.
        if (isNewer(latest, appVersion_))
            emit newerVersion(latest);
    }
    emit finished();
}

void VersionCheck::stop()
{
    abandonReply(reply_, this);
}

} // namespace quokka
