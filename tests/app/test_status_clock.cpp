// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/StatusClock.h"
#include "config/lang/Texts.h"

#include <gtest/gtest.h>

using namespace quokka;

namespace {

// Feeds StatusClock a scripted list of activity states and checks the text and flags of each
// returned Tick, with no timer or window involved. One update() stands for one second, so a
// minute's time-out runs instantly. The count lives in the clock object between calls, which is
// why each counting test builds its own. The clock labels are static functions of a given time and
// need no such state.
constexpr ActivityStatus I = ActivityStatus::Idle;
constexpr ActivityStatus R = ActivityStatus::Receiving;
constexpr ActivityStatus T = ActivityStatus::Transmitting;

} // namespace

namespace {

// Runs the clock through a sequence of activity states, one per second.
QStringList run(StatusClock& clock, const std::vector<ActivityStatus>& states, int timeout, std::vector<StatusClock::Tick>* ticks = nullptr)
{
    QStringList shown;
    for (ActivityStatus status : states) {
        const StatusClock::Tick tick = clock.update(status, timeout);
        shown << tick.timerText;
        // Ticks are appended, so ticks[i] belongs to states[i] only if the vector was empty at the
        // start.
        if (ticks)
            ticks->push_back(tick);
    }
    return shown;
}

} // namespace

TEST(StatusClock, CountsAReceptionUpAndResetsAtIdle)
{
    StatusClock clock;
    // The time-out of 180 plays no part in a reception, which counts up from 001.
    const QStringList shown = run(clock, {R, R, R, I, R}, 180);
    EXPECT_EQ(shown, (QStringList{"001", "002", "003", "000", "001"}));
}

TEST(StatusClock, CountsTheTimeOutDownTurnsRedAndEnds)
{
    StatusClock clock;
    std::vector<StatusClock::Tick> ticks;
    // Tick i shows 59 - i seconds left: index 29 gives 030 and the alarm, index 59 gives 000 and
    // timeUp. The 61st update shows that the count runs on below zero.
    run(clock, std::vector<ActivityStatus>(61, T), 60, &ticks);
    EXPECT_EQ(ticks[0].timerText, QStringLiteral("059"));
    EXPECT_FALSE(ticks[28].alarm) << "031 left";
    EXPECT_TRUE(ticks[29].alarm) << "030 left";
    EXPECT_EQ(ticks[29].timerText, QStringLiteral("030"));
    EXPECT_FALSE(ticks[58].timeUp);
    EXPECT_TRUE(ticks[59].timeUp);
    EXPECT_EQ(ticks[59].timerText, QStringLiteral("000"));
    EXPECT_EQ(ticks[60].timerText, QStringLiteral("-01"));
}

TEST(StatusClock, ATimeOutAbove300CountsFrom300)
{
    StatusClock clock;
    // 600 is cut to 300, and the first update already takes one second off: 299.
    EXPECT_EQ(clock.update(T, 600).timerText, QStringLiteral("299"));
}

TEST(StatusClock, ReceivingThenTransmittingContinuesTheCount)
{
    StatusClock clock;
    // The two seconds of reception count against the time-out: the third update shows 60 - 3 = 57,
    // not 059.
    EXPECT_EQ(run(clock, {R, R, T}, 60), (QStringList{"001", "002", "057"}));
}

TEST(StatusClock, ClockLabels)
{
    const Texts texts(Texts::Language::Spanish);
    const QDateTime local(QDate(2024, 5, 15), QTime(9, 5, 7));
    EXPECT_EQ(StatusClock::localClockText(local, QStringLiteral("International"), texts), QStringLiteral("LT 09:05:07"));
    EXPECT_EQ(StatusClock::localClockText(local, QStringLiteral("Argentina"), texts), QStringLiteral("HORA LU 09:05:07"));
    // An empty country gets the same label as Argentina.
    EXPECT_EQ(StatusClock::localClockText(local, QString(), texts), QStringLiteral("HORA LU 09:05:07"));
    const QDateTime utc(QDate(2024, 5, 15), QTime(23, 59, 1), Qt::UTC);
    EXPECT_EQ(StatusClock::utcClockText(utc, texts), QStringLiteral("UTC 23:59:01"));
}
