// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/LevelMeter.h"
#include "link/ActivityState.h"
#include "link/ActivityTimer.h"
#include "link/SerialRadioKey.h"
#include "support/QtApp.h"
#include "support/ScriptedSerialLine.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <thread>

using namespace quokka;

namespace {

// One line of a timeline: at `t`, stamp a frame received or sent, or run the timer and expect the
// state it applies (-1: nothing applied).
struct Event {
    // Rx and Tx leave a stamp and check nothing; `applied` is compared for Step alone.
    enum Kind { Rx, Tx, Step } kind;
    Millis t;
    int applied = -1;
};

// Runs the timeline in list order against a state the caller has already connected. `what` ends up
// in the failure text, since every case shares the same expectation line.
void play(ActivityState& state, const std::vector<Event>& timeline, const char* what)
{
    for (const Event& e : timeline) {
        switch (e.kind) {
        case Event::Rx:
            state.RX(e.t);
            break;
        case Event::Tx:
            state.TX(e.t);
            break;
        case Event::Step: {
            const auto change = state.step(e.t);
            // The timelines write a status as its number: 0 idle, 1 receiving, 2 transmitting.
            // Reordering the enumerators of ActivityStatus would break these cases.
            EXPECT_EQ(change ? static_cast<int>(change->status) : -1, e.applied) << what << " at " << e.t;
            break;
        }
        }
    }
}

// Far from zero, so that a stamp made here cannot be confused with a time near 0, which the case
// without stamps steps through on purpose.
constexpr Millis T0 = 1'000'000;

} // namespace

// A stamp counts for 600 ms, the end excluded: a frame at T0 still holds at T0 + 599 and the state
// falls to idle at T0 + 600. A step reports a status when it differs from the one applied before,
// so the steps in between expect nothing.
TEST(ActivityState, FollowsTheStampsWithA600msHold)
{
    const struct {
        const char* what;
        // In the "receiving wins" case a frame is sent at T0 + 100 while receiving. Had that stamp
        // been kept, it would be 500 ms old at T0 + 600 and the step would apply 2 instead of 0.
        // In the last case, steps at 0 and 599 would look like a running hold if a missing stamp
        // were read as a frame at time 0.
        std::vector<Event> timeline;
    } cases[] = {
        {"one received frame, then silence",
         {{Event::Rx, T0}, {Event::Step, T0, 1}, {Event::Step, T0 + 10}, {Event::Step, T0 + 599}, {Event::Step, T0 + 600, 0},
          {Event::Step, T0 + 610}}},
        {"a sent frame",
         {{Event::Tx, T0}, {Event::Step, T0 + 5, 2}, {Event::Step, T0 + 599}, {Event::Step, T0 + 600, 0}}},
        {"receiving wins and discards the send stamp",
         {{Event::Tx, T0}, {Event::Rx, T0}, {Event::Step, T0, 1}, {Event::Tx, T0 + 100}, {Event::Step, T0 + 110},
          {Event::Step, T0 + 600, 0}, {Event::Step, T0 + 700}}},
        {"a frame received while transmitting takes over",
         {{Event::Tx, T0}, {Event::Step, T0, 2}, {Event::Rx, T0 + 300}, {Event::Step, T0 + 310, 1},
          {Event::Step, T0 + 900, 0}}},
        {"a stream of frames holds the state",
         {{Event::Rx, T0}, {Event::Step, T0, 1}, {Event::Rx, T0 + 500}, {Event::Step, T0 + 700}, {Event::Rx, T0 + 1000},
          {Event::Step, T0 + 1599}, {Event::Step, T0 + 1600, 0}}},
        {"no stamp at all", {{Event::Step, T0}, {Event::Step, 0}, {Event::Step, 599}}},
    };
    for (const auto& c : cases) {
        // A fresh state for each case, as both the stamps and the last applied status carry over
        // from step to step.
        ActivityState state;
        state.setConnected(true);
        play(state, c.timeline, c.what);
    }
}

// Walks one state through receiving, idle, transmitting and disconnected. Push-to-talk is refused
// while receiving and while disconnected, and honoured in the other two.
TEST(ActivityState, AppliedStateCarriesTheTalkerAndPushToTalkValidity)
{
    ActivityState state;
    state.setConnected(true);
    state.setHisCall("EA1ABC");
    state.RX(T0);
    const auto rx = state.step(T0);
    ASSERT_TRUE(rx);
    EXPECT_EQ(rx->hisCall, "EA1ABC");
    EXPECT_FALSE(rx->pttValid);
    // The state's own answer has to agree with the one carried by the change it just handed out.
    EXPECT_FALSE(state.pttValid());
    EXPECT_EQ(state.appliedStatus(), ActivityStatus::Receiving);

    const auto idle = state.step(T0 + 600);
    ASSERT_TRUE(idle);
    EXPECT_TRUE(idle->pttValid);
    EXPECT_TRUE(idle->resetsMeter());
    EXPECT_EQ(state.appliedStatus(), ActivityStatus::Idle);

    state.TX(T0 + 700);
    const auto tx = state.step(T0 + 700);
    ASSERT_TRUE(tx);
    EXPECT_TRUE(tx->pttValid);

    // Disconnected: idle, and push-to-talk is not honoured.
    state.setConnected(false);
    // Losing the connection blocks push-to-talk at once, before a step has applied anything.
    EXPECT_FALSE(state.pttValid());
    // The frame sent at T0 + 700 runs out here, 600 ms later, so this step has a change to report.
    const auto off = state.step(T0 + 1300);
    ASSERT_TRUE(off);
    EXPECT_EQ(off->status, ActivityStatus::Idle);
    EXPECT_FALSE(off->connected);
    EXPECT_FALSE(off->pttValid);
}

// `changeStatus` returns a change for the caller to act on but leaves `appliedStatus` alone, which
// is what `step` compares with.
TEST(ActivityState, DirectChangeIsNotATransitionOfTheTimer)
{
    ActivityState state;
    state.setConnected(true);
    // A push-to-talk release applies idle at once; the timer applies idle again when the hold of
    // the last sent frame runs out.
    state.TX(T0);
    ASSERT_EQ(state.step(T0)->status, ActivityStatus::Transmitting);
    EXPECT_EQ(state.changeStatus(ActivityStatus::Idle, T0 + 20).status, ActivityStatus::Idle);
    // If the direct change were recorded as applied, the step at T0 + 300 would see the send hold
    // still running and report transmitting again, after the operator had let go.
    EXPECT_EQ(state.appliedStatus(), ActivityStatus::Transmitting);
    EXPECT_FALSE(state.step(T0 + 300));
    const auto idle = state.step(T0 + 600);
    ASSERT_TRUE(idle);
    EXPECT_EQ(idle->status, ActivityStatus::Idle);
}

// The line is raised for reception and lowered at its end, after which it rests. The second
// argument of `setTxControl` counts tenths of a second: 5 gives a pause of 500 ms.
TEST(ActivityState, SerialLineFollowsReceptionAndKeepsItsReturnPause)
{
    auto port = std::make_shared<test::ScriptedSerialLine>("/dev/ttyTEST");
    ActivityState state;
    state.setConnected(true);
    state.setTxControl(std::make_shared<SerialRadioKey>(port, "Serial RTS"), 5);

    state.RX(T0);
    auto change = state.step(T0);
    ASSERT_TRUE(change);
    EXPECT_EQ(change->txLine, TxLineAction::Raise);

    change = state.step(T0 + 600);
    ASSERT_TRUE(change);
    EXPECT_EQ(change->txLine, TxLineAction::Lower);
    EXPECT_EQ(change->holdMs, 500);

    // During the pause nothing is applied, and a direct change leaves the line alone.
    state.RX(T0 + 700);
    // The line dropped at T0 + 600, so the pause lasts until T0 + 1100. The frame at T0 + 700 is
    // not lost: its hold runs to T0 + 1300, and the first step after the pause applies it.
    EXPECT_FALSE(state.step(T0 + 700));
    EXPECT_FALSE(state.step(T0 + 1099));
    EXPECT_EQ(state.changeStatus(ActivityStatus::Receiving, T0 + 1000).txLine, TxLineAction::None);
    change = state.step(T0 + 1100);
    ASSERT_TRUE(change);
    EXPECT_EQ(change->status, ActivityStatus::Receiving);
    EXPECT_EQ(change->txLine, TxLineAction::Raise);
}

// Three ways to have no line to drive: a mode that is not serial, a serial mode without a port,
// and no key at all. Status changes must go on as usual in each.
TEST(ActivityState, LineUntouchedUnlessASerialModeOnAnOpenPort)
{
    auto port = std::make_shared<test::ScriptedSerialLine>("/dev/ttyTEST");
    // The elements are converted to the base pointer by hand because a braced list in a range-for
    // needs one common type.
    for (const std::shared_ptr<RadioKey>& line : {std::shared_ptr<RadioKey>(std::make_shared<SerialRadioKey>(port, "Manual")),
                                                 std::shared_ptr<RadioKey>(std::make_shared<SerialRadioKey>(nullptr, "Serial DTR")),
                                                 std::shared_ptr<RadioKey>()}) {
        ActivityState state;
        state.setConnected(true);
        // The same 5 that gives a 500 ms pause with a working line; here it must have no effect.
        state.setTxControl(line, 5);
        state.RX(T0);
        EXPECT_EQ(state.step(T0)->txLine, TxLineAction::None);
        const auto idle = state.step(T0 + 600);
        EXPECT_EQ(idle->txLine, TxLineAction::None);
        EXPECT_EQ(idle->holdMs, 0);
        EXPECT_TRUE(state.step(T0 + 601) == std::nullopt);
        state.RX(T0 + 602);
        // Applied 2 ms after idle. With a line resting, this step would return nothing until T0 +
        // 1100.
        EXPECT_TRUE(state.step(T0 + 602)); // no pause without a line
    }
}

// Checks both routes to the line and the meter: direct changes through `changeStatus`, which act
// before the call returns, and stamps picked up by the running timer.
TEST(ActivityTimer, DrivesTheConfiguredLineAndResetsTheMeter)
{
    test::ensureApplication();
    const struct {
        QString mode;
        bool rtsWhileReceiving, dtrWhileReceiving;
    } cases[] = {
        {"Serial RTS", true, false},
        {"Serial DTR", false, true},
        {"Manual", false, false},
    };
    for (const auto& c : cases) {
        auto port = std::make_shared<test::ScriptedSerialLine>("/dev/ttyTEST");
        // Both lines start low, so a raised one further down is the key's doing.
        port->rts = false;
        port->dtr = false;
        ActivityState state;
        LevelMeter meter;
        ActivityTimer timer(state, meter);
        QSignalSpy applied(&timer, &ActivityTimer::statusApplied);
        state.setConnected(true);
        // No pause after lowering, or the stamp made at the end of the case could be held back.
        state.setTxControl(std::make_shared<SerialRadioKey>(port, c.mode), 0);

        meter.set(55);
        timer.changeStatus(ActivityStatus::Receiving);
        EXPECT_EQ(port->rts.load(), c.rtsWhileReceiving) << qPrintable(c.mode);
        EXPECT_EQ(port->dtr.load(), c.dtrWhileReceiving) << qPrintable(c.mode);
        // Receiving leaves the level alone; the change to idle below is what clears it.
        EXPECT_EQ(meter.value(), 55);
        timer.changeStatus(ActivityStatus::Idle);
        EXPECT_FALSE(port->rts.load());
        EXPECT_FALSE(port->dtr.load());
        EXPECT_EQ(meter.value(), 0);
        ASSERT_EQ(applied.size(), 2);
        EXPECT_EQ(applied.at(0).at(0).value<ActivityChange>().status, ActivityStatus::Receiving);

        // The 10 ms timer applies a stamp by itself.
        timer.start();
        // The direct changes above did not count as applied, so the state still stands at idle and
        // this stamp is a real transition: the third signal.
        state.RX();
        EXPECT_TRUE(test::waitFor([&] { return applied.size() == 3; }));
        timer.stop();
    }
}

// The timer ticks while there is a hold to end and rests otherwise. It therefore depends on a
// stamp to wake it, and that stamp may come from a thread other than the timer's.
TEST(ActivityTimer, RestsWhileIdleAndWakesAtTheNextStamp)
{
    test::ensureApplication();
    ActivityState state;
    LevelMeter meter;
    ActivityTimer timer(state, meter);
    QSignalSpy applied(&timer, &ActivityTimer::statusApplied);
    state.setConnected(true);
    timer.start();
    ASSERT_TRUE(test::waitFor([&] { return !timer.ticking(); }));

    // A frame received on another thread.
    std::thread([&] { state.RX(); }).join();
    ASSERT_TRUE(test::waitFor([&] { return applied.size() == 1; }));
    EXPECT_EQ(applied.at(0).at(0).value<ActivityChange>().status, ActivityStatus::Receiving);
    EXPECT_TRUE(timer.ticking()); // it must still apply the end of the hold
    // The second change comes from the timer alone, when the 600 ms hold of the single stamp is
    // over.
    ASSERT_TRUE(test::waitFor([&] { return applied.size() == 2; }));
    EXPECT_EQ(applied.at(1).at(0).value<ActivityChange>().status, ActivityStatus::Idle);
    EXPECT_TRUE(test::waitFor([&] { return !timer.ticking(); }));

    // Stopped by its owner, a stamp does not start it again.
    timer.stop();
    state.TX();
    // Long enough for several 10 ms ticks, had the stamp restarted the timer.
    test::processEventsFor(50);
    EXPECT_FALSE(timer.ticking());
    EXPECT_EQ(applied.size(), 2);
}

TEST(LevelMeter, RmsOverAHundred)
{
    const std::vector<std::int16_t> silence(160, 0);
    const std::vector<std::int16_t> full(160, 32767);
    std::vector<std::int16_t> square(160);
    // Alternating signs give a mean of about zero but an RMS of 1099, so a plain average would
    // fail here.
    for (std::size_t i = 0; i < square.size(); ++i)
        square[i] = std::int16_t(i % 2 ? 1099 : -1099);
    EXPECT_EQ(LevelMeter::levelOf(silence), 0);
    // The result is cut, not rounded, and has no upper limit: 32767 / 100 gives 327, and the
    // square wave's 1099 / 100 gives 10.
    EXPECT_EQ(LevelMeter::levelOf(full), 327); // the bar is full from 100 up
    EXPECT_EQ(LevelMeter::levelOf(square), 10);
    EXPECT_EQ(LevelMeter::levelOf({}), 0);
}

TEST(ActivityState, ATalkerHeardDuringTheLinePauseIsAppliedAgainWhenItEnds)
{
    // vox_return 8: the line rests 800 ms after it drops. A new talker announced during the rest
    // (a direct change to receiving) must not leave push-to-talk blocked once the rest is over.
    const struct {
        const char* what;
        Millis lastFrame;           // the new talker's last frame, received during the pause
        ActivityStatus afterPause;  // what the first step after the pause applies
        TxLineAction line;
    } cases[] = {
        {"a short transmission, over before the pause is", T0 + 700, ActivityStatus::Idle, TxLineAction::Lower},
        {"a transmission still heard after the pause", T0 + 1350, ActivityStatus::Receiving, TxLineAction::Raise},
    };
    // The line drops at T0 + 600 and rests until T0 + 1400. The talker's last frame holds until T0
    // + 1300 in the first case, which is over by then, and until T0 + 1950 in the second, which is
    // not.
    for (const auto& c : cases) {
        auto port = std::make_shared<test::ScriptedSerialLine>("/dev/ttyTEST");
        ActivityState state;
        state.setConnected(true);
        state.setTxControl(std::make_shared<SerialRadioKey>(port, "Serial RTS"), 8);
        state.RX(T0);
        ASSERT_EQ(state.step(T0)->status, ActivityStatus::Receiving);
        ASSERT_EQ(state.step(T0 + 600)->holdMs, 800);

        // This change tells its receiver that push-to-talk is blocked, so a later one has to lift
        // that.
        const ActivityChange talker = state.changeStatus(ActivityStatus::Receiving, T0 + 650);
        EXPECT_FALSE(talker.pttValid);
        EXPECT_EQ(talker.txLine, TxLineAction::None) << c.what;
        state.RX(T0 + 650);
        state.RX(c.lastFrame);
        EXPECT_FALSE(state.step(T0 + 1399)) << c.what;

        // In the short case idle was already applied at T0 + 600, yet it must be applied again. A
        // step that compared with the last applied status alone would return nothing, and
        // push-to-talk would stay blocked.
        const auto after = state.step(T0 + 1400);
        ASSERT_TRUE(after) << c.what;
        EXPECT_EQ(after->status, c.afterPause) << c.what;
        EXPECT_EQ(after->pttValid, c.afterPause == ActivityStatus::Idle) << c.what;
        EXPECT_EQ(after->txLine, c.line) << c.what;
    }
}
