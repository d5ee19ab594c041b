// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/EventLoopProbe.h"
#include "support/QtApp.h"

#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

using namespace quokka;

TEST(EventLoopProbe, ABlockedLoopShowsAsOneLongStallAndResetForgetsIt)
{
    test::ensureApplication();
    EventLoopProbe probe;
    probe.start();
    QTest::qWait(50);
    QThread::msleep(150); // the loop cannot answer meanwhile
    QTest::qWait(50);
    EXPECT_GE(probe.longestStallMs(), 140.0);
    EXPECT_GE(probe.latenessPercentileMs(1.0), 140.0);
    // Most ticks were on time: the stall is one tick, not many.
    EXPECT_LT(probe.latenessPercentileMs(0.5), 100.0);

    probe.reset();
    EXPECT_EQ(probe.ticks(), 0);
    EXPECT_EQ(probe.longestStallMs(), 0.0);
    QTRY_VERIFY(probe.ticks() > 2);
    EXPECT_LT(probe.longestStallMs(), 140.0);
}
