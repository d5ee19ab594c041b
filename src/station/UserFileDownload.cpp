// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/UserFileDownload.h"

#include "base/ReplyStatus.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <filesystem>
#include <system_error>

namespace quokka {

// Streams one download into a temporary file and renames it over the user file once everything has
// succeeded. start() opens the file and sends the request, onReadyRead() appends each chunk as it
// arrives, and onFinished() checks the outcome in turn: network error, HTTP status, write error,
// flush, rename. Failures after the request is sent go through fail(), which removes the temporary
// file before reporting. A non-null reply_ marks a transfer under way, which the destructor uses
// to decide whether there is something to clean up.
UserFileDownload::UserFileDownload(QNetworkAccessManager& network, QUrl url, QSslConfiguration tls,
                                   QString databaseDir, QObject* parent)
    : QObject(parent), network_(network), url_(std::move(url)), tls_(std::move(tls)), databaseDir_(std::move(databaseDir))
{
}

UserFileDownload::~UserFileDownload()
{
    if (reply_) {
        dropReply();
        temporary_.close();
        temporary_.remove();
    }
}

QString UserFileDownload::userFile() const
{
    return QDir(databaseDir_).filePath(QStringLiteral("user.csv"));
}

QString UserFileDownload::temporaryFile() const
{
    return QDir(databaseDir_).filePath(QStringLiteral("user.tmp"));
}

void UserFileDownload::dropReply()
{
    abandonReply(reply_, this);
}

void UserFileDownload::start()
{
    QDir().mkpath(databaseDir_);
    temporary_.setFileName(temporaryFile());
    if (!temporary_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        const QString error = temporary_.errorString();
        // Emitted from inside start(), so a receiver has to be connected before start() is called.
        emit finished(false, QStringLiteral("%1: %2").arg(temporaryFile(), error));
        return;
    }
    QNetworkRequest request(url_);
    request.setSslConfiguration(tls_);
    request.setTransferTimeout(kStallTimeoutMs);
    reply_ = network_.get(request);
    connect(reply_, &QNetworkReply::readyRead, this, &UserFileDownload::onReadyRead);
    connect(reply_, &QNetworkReply::finished, this, &UserFileDownload::onFinished);
}

void UserFileDownload::onReadyRead()
{
    const QByteArray chunk = reply_->readAll();
    // After the first failed write later chunks are still read but dropped, so writeError_ keeps
    // the original cause until onFinished() reports it.
    if (writeError_.isEmpty() && temporary_.write(chunk) != chunk.size())
        writeError_ = QStringLiteral("%1: %2").arg(temporaryFile(), temporary_.errorString());
}

void UserFileDownload::onFinished()
{
    // Takes over bytes still waiting in the reply; it has to run before reply_ is cleared, since
    // onReadyRead() reads through that pointer.
    onReadyRead();
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    // Deletion waits for the event loop, so the reply can still be read below.
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError)
        return fail(reply->errorString());
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A reply without a network error may still carry no file, for example a 204, so only 200 is
    // accepted.
    if (status != 200)
        return fail(QStringLiteral("HTTP %1 %2").arg(status).arg(
            reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString()));
    if (!writeError_.isEmpty())
        return fail(writeError_);
    // QFile buffers its writes, so a full disk may show only here, and close() returns no result
    // to test.
    if (!temporary_.flush()) {
        // The text is copied first because fail() closes and removes the file, which can reset it.
        const QString error = temporary_.errorString();
        return fail(QStringLiteral("%1: %2").arg(temporaryFile(), error));
    }
    // Windows does not normally rename a file that is still open.
    temporary_.close();
    // One rename replaces the old file (POSIX rename, MoveFileEx on Windows): there is never a
    // moment without a user file, and a failed rename keeps the old one.
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(temporaryFile().toStdU16String()),
                            std::filesystem::path(userFile().toStdU16String()), error);
    if (error)
        return fail(QStringLiteral("%1: %2").arg(userFile(), QString::fromLocal8Bit(error.message())));
    emit finished(true, QString());
}

void UserFileDownload::fail(const QString& error)
{
    temporary_.close();
    temporary_.remove();
    emit finished(false, error);
}

} // namespace quokka
