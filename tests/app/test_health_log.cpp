// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/HealthLog.h"
#include "support/QtApp.h"
#include "support/TempHome.h"

#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

using namespace quokka;
using namespace std::chrono_literals;

TEST(HealthLog, WritesAHeaderThenOneLineOfPlausibleFiguresPerInterval)
{
    test::ensureApplication();
    test::TempHome home;
    const QString path = home.path() + QStringLiteral("/health.log");
    HealthLog log(path, 200ms);
    ASSERT_TRUE(log.opened());
    // The event loop runs for 50 ms so that the log's timing is under way, then the sleep blocks
    // it. Together they take about 170 ms, less than the 200 ms interval, so the stall belongs to
    // the first line.
    test::processEventsFor(50);
    QThread::msleep(120); // a stall the next line must show
    QFile file(path);
    // The file is reopened at each try to read it from the start. The header alone splits into two
    // parts; a complete first line makes three.
    ASSERT_TRUE(test::waitFor([&] {
        file.open(QIODevice::ReadOnly);
        const auto lines = file.readAll().split('\n');
        file.close();
        return lines.size() >= 3; // the header, a line, the empty end
    }));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    EXPECT_EQ(lines[0], "seconds rss_kb descriptors threads longest_stall_ms p999_stall_ms");
    const QList<QByteArray> first = lines[1].split(' ');
    // Must hold before the columns are indexed below.
    ASSERT_EQ(first.size(), 6);
    EXPECT_GT(first[1].toLongLong(), 1000);  // resident memory in kB
    EXPECT_GT(first[2].toInt(), 2);          // at least the standard streams
    EXPECT_GE(first[3].toInt(), 1);
    // The bound is below the 120 ms slept, as the stall is measured from a tick that was due some
    // time into the sleep.
    EXPECT_GE(first[4].toDouble(), 100.0);   // the stall above
}

TEST(HealthLog, AnUnwritablePathIsReported)
{
    test::ensureApplication();
    // The directory does not exist, so opening fails even for root, whom file permissions would
    // not stop.
    HealthLog log(QStringLiteral("/nonexistent-dir/health.log"), 1s);
    EXPECT_FALSE(log.opened());
    EXPECT_FALSE(log.errorString().isEmpty());
}
