// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/QrzReply.h"

#include <QRegularExpression>
#include <QUrl>

namespace quokka {

// Turns the outcome of a QRZ request into what the user is told. interpret() settles the transport
// failure first, then the HTTP status, then the body, and yields an error text, a decoded reply or
// neither. resultLines() words a reply text for display, asking isRejection() first whether the
// service refused the record.
QrzReply QrzReply::interpret(Transport transport, int httpStatus, const QByteArray& body)
{
    const QString unexpected = QStringLiteral("something unexpected has happened.");
    switch (transport) {
    case Transport::Unreachable:
        return {std::nullopt, QStringLiteral("Unable to connect to QRZ.")};
    case Transport::OtherFailure:
        return {std::nullopt, unexpected};
    case Transport::Answered:
        break;
    }
    if (httpStatus == 404)
        return {std::nullopt, QStringLiteral("The API URL could not be found.")};
    // Any other status, such as 500, yields neither a reply text nor a box text.
    if (httpStatus != 200)
        return {};
    if (body.isEmpty())
        return {std::nullopt, unexpected};

    // The logbook API answers percent-encoded "KEY=value&..." text.
    const QString text = QUrl::fromPercentEncoding(QString::fromUtf8(body).toUtf8());
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    // Only the first line is examined, but the whole text is returned. Decoding came first, so an
    // encoded break (%0A) ends the line too.
    const QString firstLine = text.section(lineBreak, 0, 0);
    if (firstLine.isEmpty())
        return {};
    if (firstLine.contains(QStringLiteral("invalid api key")))
        return {std::nullopt, QStringLiteral("The API key configured is not correct.")};
    return {text, QString()};
}

bool QrzReply::isRejection(const QString& replyText)
{
    // The logbook API names its outcome RESULT; STATUS is kept for answers shaped the older way.
    for (const QString& piece : replyText.split(QLatin1Char('&'))) {
        const QString key = piece.section(QLatin1Char('='), 0, 0).trimmed();
        static const QRegularExpression lineBreak(QStringLiteral("[\r\n]"));
        // Takes everything after the first '=', so "REASON=a=b" keeps "a=b"; cutting at a line
        // break and trimming lets "RESULT=FAIL\r\n" compare equal to FAIL.
        const QString value = piece.section(QLatin1Char('='), 1).section(lineBreak, 0, 0).trimmed();
        if ((key == QLatin1String("RESULT") || key == QLatin1String("STATUS"))
            && (value == QLatin1String("FAIL") || value == QLatin1String("AUTH")))
            return true;
    }
    return false;
}

QString QrzReply::resultLines(const QString& replyText)
{
    // Tested before the LOGID search, so a refused answer that contains a LOGID is not reported as
    // uploaded.
    if (isRejection(replyText)) {
        QString lines = QStringLiteral("QRZ has send the following reason:");
        for (const QString& piece : replyText.split(QLatin1Char('&')))
            lines += piece + QLatin1Char('\n');
        return lines;
    }
    static const QRegularExpression logId(QStringLiteral("LOGID=([0-9]+)"));
    // "RESULT=OK&LOGID=123" captures 123; a reply without digits after LOGID= falls through to the
    // failure text.
    const QRegularExpressionMatch match = logId.match(replyText);
    if (match.hasMatch())
        return QStringLiteral("QSO uploaded to QRZ (LOGID %1)\n").arg(match.captured(1));
    return QStringLiteral("QSO upload to QRZ failed!.");
}

} // namespace quokka
