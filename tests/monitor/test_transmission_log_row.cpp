// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitor/TransmissionLogRow.h"

#include <gtest/gtest.h>

using namespace quokka;

// Formats one finished transmission as the four texts of a log row: start time, call, name and
// duration. Cases with short, long and empty texts fix the padding, and a second test fixes the
// rounding.
TEST(TransmissionLogRow, Columns)
{
    struct Case {
        const char* call;
        const char* name;
        int seconds;
        QStringList expected;
    };
    const QDateTime start(QDate(2024, 5, 15), QTime(21, 4, 9));
    // Call and name are padded to 10 and 16 characters but never cut. 3661 seconds give 01:01, as
    // the hour is left out.
    const QList<Case> cases = {
        {"LU1ABC", "Juan", 75, {"21:04:09", "LU1ABC    ", "Juan            ", "01:15"}},
        {"EA1/LU1ABC/P", "Maximiliano Alejandro", 5, {"21:04:09", "EA1/LU1ABC/P", "Maximiliano Alejandro", "00:05"}},
        {"PY2XX", "", 3600 + 61, {"21:04:09", "PY2XX     ", "                ", "01:01"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(transmissionLogRow(QString::fromLatin1(c.call), QString::fromLatin1(c.name), start, start.addSecs(c.seconds)),
                  c.expected);
    }
}

TEST(TransmissionLogRow, PartOfASecondIsNotCounted)
{
    const QDateTime start(QDate(2024, 5, 15), QTime(21, 4, 9, 900));
    // From 9.900 to 11.899 the clock's seconds differ by two, but only one whole second has
    // passed.
    EXPECT_EQ(transmissionLogRow("X", "", start, start.addMSecs(1999)).at(3), QStringLiteral("00:01"));
}
