// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/ContactCounts.h"

#include "logbook/QsoValidation.h"

#include <QDate>
#include <algorithm>
#include <set>

namespace quokka {

// Tallies contacts by month and band and answers the chart's queries from that one nested map.
// Months are keyed as "yyyy-MM", whose alphabetical order is also their order in time, so months()
// can take the first and last keys as the ends of its range. Undated contacts are kept in a
// separate counter and appear in no month, band or total.
void ContactCounts::add(const QString& date, const QString& band)
{
    const QDate day = QDate::fromString(date.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!day.isValid()) {
        ++undated_;
        return;
    }
    // " 40M " and "40m" share the key "40m"; lookups in count() do not normalise, so callers must
    // pass the band in this form.
    const QString key = band.trimmed().isEmpty() ? QStringLiteral("?") : band.trimmed().toLower();
    ++counts_[day.toString(QStringLiteral("yyyy-MM"))][key];
}

QStringList ContactCounts::months(int maxMonths) const
{
    QStringList months;
    if (counts_.empty() || maxMonths <= 0)
        return months;
    const QDate first = QDate::fromString(counts_.begin()->first + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
    const QDate last = QDate::fromString(counts_.rbegin()->first + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
    // With contacts from 2023-11 to 2024-02 and maxMonths 3, two months back from the last is
    // 2023-12, later than the first, so the list is 2023-12, 2024-01, 2024-02.
    QDate month = std::max(first, last.addMonths(-(maxMonths - 1)));
    for (; month <= last; month = month.addMonths(1))
        months << month.toString(QStringLiteral("yyyy-MM"));
    return months;
}

QStringList ContactCounts::bands() const
{
    std::set<QString> seen;
    for (const auto& [month, perBand] : counts_) {
        for (const auto& [band, count] : perBand)
            seen.insert(band);
    }
    QStringList bands(seen.begin(), seen.end());
    // The set delivers the bands alphabetically, and the stable sort keeps that order among bands
    // the ADIF list does not know, which compare as equal.
    std::stable_sort(bands.begin(), bands.end(), [](const QString& a, const QString& b) {
        const int orderA = adifBandOrder(a), orderB = adifBandOrder(b);
        if (orderA < 0 || orderB < 0)
            return orderA >= 0 && orderB < 0; // known bands first; the rest keep alphabetical order
        return orderA < orderB;
    });
    return bands;
}

int ContactCounts::count(const QString& month, const QString& band) const
{
    const auto perMonth = counts_.find(month);
    if (perMonth == counts_.end())
        return 0;
    const auto perBand = perMonth->second.find(band);
    return perBand == perMonth->second.end() ? 0 : perBand->second;
}

int ContactCounts::total(const QString& month) const
{
    const auto perMonth = counts_.find(month);
    if (perMonth == counts_.end())
        return 0;
    int total = 0;
    for (const auto& [band, count] : perMonth->second)
        total += count;
    return total;
}

} // namespace quokka
