// SPDX-License-Identifier: GPL-3.0-or-later
#include "cluster/PublishedTime.h"

#include <QDate>
#include <QTime>
#include <QRegularExpression>

namespace quokka {

// Picks the digits out of a timestamp with a pattern, checks that they form a real date and time,
// and returns the untouched input when either step fails.
QString publishedText(const QString& createdAt)
{
    static const QRegularExpression form(
        QStringLiteral(R"(^([0-9]{4})-([0-9]{2})-([0-9]{2})T([0-9]{2}):([0-9]{2}):([0-9]{2})(?:\.[0-9]{1,6})?$)"));
    QString text = createdAt;
    text.remove(QLatin1Char('Z'));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return createdAt;
    const auto part = [&match](int n) { return match.captured(n).toInt(); };
    const QDate date(part(1), part(2), part(3));
    const QTime time(part(4), part(5), part(6));
    // The pattern only counts digits, so "2024-02-30T10:00:00" matches it and is turned away here.
    if (!date.isValid() || !time.isValid())
        return createdAt;
    return date.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm"));
}

} // namespace quokka
