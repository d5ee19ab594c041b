// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <map>

namespace quokka {

// How many contacts the logbook holds per month and band, for the chart of the Logbook tab.
// Months are "YYYY-MM"; bands are lower-cased, an empty one counts as "?".
class ContactCounts {
public:
    // `date` as stored, DD/MM/YYYY; a record whose date does not read is counted as undated.
    void add(const QString& date, const QString& band);

    // Every month from the first to the last with contacts (months without any included), at most
    // the last `maxMonths` of them.
    QStringList months(int maxMonths) const;
    // The bands seen, in the order of the ADIF band list; others after it, alphabetically.
    QStringList bands() const;
    int count(const QString& month, const QString& band) const;
    int total(const QString& month) const;
    int undated() const { return undated_; }
    bool empty() const { return counts_.empty(); }

private:
    std::map<QString, std::map<QString, int>> counts_; // month -> band -> contacts
    int undated_ = 0;
};

} // namespace quokka
