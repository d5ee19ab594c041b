// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/ContactCounts.h"
#include "logbook/ui/ContactsChart.h"
#include "support/QtApp.h"

#include <gtest/gtest.h>

using namespace quokka;

// Checks the tally of contacts by month and band, and the chart that turns a point on its surface
// back into a month. The tally is filled first from day-first dates and band names, and the chart
// is built from the finished tally.
TEST(ContactCounts, CountsPerMonthAndBandInBandOrderWithGapsShown)
{
    ContactCounts counts;
    const struct {
        const char* date;
        const char* band;
    } records[] = {
        {"03/01/2026", "20m"}, {"15/01/2026", "20M"}, {"20/01/2026", "40m"}, {"01/03/2026", "2m"},
        {"28/03/2026", ""},    {"31/03/2026", "qo-100"}, {"2026-03-31", "20m"}, {"", "40m"},
    };
    for (const auto& record : records)
        counts.add(QString::fromUtf8(record.date), QString::fromUtf8(record.band));

    EXPECT_EQ(counts.months(24), (QStringList{"2026-01", "2026-02", "2026-03"})); // February had none
    // The limit keeps the latest months, so with 2 it is January that drops out.
    EXPECT_EQ(counts.months(2), (QStringList{"2026-02", "2026-03"}));
    // ADIF order (40 m before 20 m before 2 m); bands outside the list after it.
    EXPECT_EQ(counts.bands(), (QStringList{"40m", "20m", "2m", "?", "qo-100"}));
    EXPECT_EQ(counts.count(QStringLiteral("2026-01"), QStringLiteral("20m")), 2); // any case
    EXPECT_EQ(counts.total(QStringLiteral("2026-02")), 0);
    // These are 2m, the contact without a band and qo-100. The 2026-03-31 row is not among them,
    // because only day-first dates are read.
    EXPECT_EQ(counts.total(QStringLiteral("2026-03")), 3);
    EXPECT_EQ(counts.undated(), 2);
}

TEST(ContactsChart, PointingAtABarFindsItsMonthAndAnEmptyLogbookSaysSo)
{
    test::ensureApplication();
    ContactCounts counts;
    counts.add(QStringLiteral("10/11/2026"), QStringLiteral("20m"));
    counts.add(QStringLiteral("10/12/2026"), QStringLiteral("40m"));
    ContactsChart chart(counts, QStringLiteral("empty"));
    chart.resize(600, 300);
    EXPECT_EQ(chart.monthAt({60, 150}), QStringLiteral("2026-11"));
    // Of two bars across 600 pixels, x = 60 meets the first and x = 500 the second.
    EXPECT_EQ(chart.monthAt({chart.width() - 100, 150}), QStringLiteral("2026-12"));
    EXPECT_FALSE(chart.grab().isNull());

    ContactsChart empty(ContactCounts{}, QStringLiteral("empty"));
    EXPECT_TRUE(empty.monthAt({100, 100}).isEmpty());
    EXPECT_FALSE(empty.grab().isNull());
}
