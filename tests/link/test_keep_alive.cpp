// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/KeepAlive.h"
#include "support/QtApp.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace quokka;
using namespace std::chrono_literals;

// Checks the loss rule first with hand-fed times given to pongServer and isLost, then with the
// real timer, which needs the event loop to run before linkLost can arrive.
TEST(KeepAlive, LostAfterMoreThanTheTimeOutWithoutPing)
{
    KeepAlive keepAlive;
    const Millis t = 5'000'000;
    keepAlive.pongServer(t);
    EXPECT_FALSE(keepAlive.isLost(t));
    EXPECT_FALSE(keepAlive.isLost(t + 15000));
    // The limit itself still counts as alive: a gap of 15000 ms passes and 15001 is lost.
    EXPECT_TRUE(keepAlive.isLost(t + 15001));
    keepAlive.pongServer(t + 14000);
    EXPECT_FALSE(keepAlive.isLost(t + 15001));
    // The second pong moved the start, so the gap is 29001 - 14000 = 15001.
    EXPECT_TRUE(keepAlive.isLost(t + 29001));
}

TEST(KeepAlive, TimerReportsTheLossOnceAndStopsItself)
{
    test::ensureApplication();
    KeepAlive keepAlive(60ms, 20ms);
    QSignalSpy lost(&keepAlive, &KeepAlive::linkLost);
    keepAlive.startWatchdog();
    EXPECT_TRUE(keepAlive.running());
    EXPECT_TRUE(test::waitFor([&] { return lost.size() == 1; }));
    EXPECT_FALSE(keepAlive.running());
    // Long enough for several 20 ms ticks, so a timer left running would have time to report
    // again.
    test::processEventsFor(100);
    EXPECT_EQ(lost.size(), 1);
}

TEST(KeepAlive, StoppedWatchdogNeverReportsALoss)
{
    test::ensureApplication();
    KeepAlive keepAlive(30ms, 10ms);
    QSignalSpy lost(&keepAlive, &KeepAlive::linkLost);
    keepAlive.startWatchdog();
    keepAlive.stopWatchdog();
    test::processEventsFor(100);
    EXPECT_EQ(lost.size(), 0);
}
