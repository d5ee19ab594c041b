// SPDX-License-Identifier: GPL-3.0-or-later
// The scanner's steps on a clock the test moves, and its own timer once on the real clock.
#include "rooms/RoomScanner.h"
#include "support/QtApp.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace quokka;
using namespace std::chrono_literals;

namespace {

// Steps a RoomScanner through its room list by hand and checks when it enters a room, holds one or
// stops. The scanner sees the outside only through hooks for the link state, entering a room and
// the time, and the fixture answers these from its own fields. step() moves the clock before it
// runs scanStep, so the scanner sees the time as already passed. The last test leaves the clock
// hook out and lets the real timer do the stepping.
class RoomScannerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::ensureApplication();
        scanner.setRooms({QStringLiteral("SPAIN"), QStringLiteral("MEXICO"), QStringLiteral("TEST")});
    }

    // A second passes and the step runs, as its timer would make it.
    void step(Millis elapsed = 1000)
    {
        clock += elapsed;
        scanner.scanStep();
    }

    QString last() const { return entered.isEmpty() ? QString() : entered.back(); }

    bool connected = true;
    // In milliseconds, and moved only by the tests, so holds of several seconds are checked
    // without waiting.
    std::atomic<Millis> clock{1'000'000};
    QStringList entered;
    RoomScanner scanner{{[this] { return connected; }, [this](const QString& room) { entered << room; },
                         [this] { return clock.load(); }}};
};

TEST_F(RoomScannerTest, TheButtonNeedsALinkAndARoomList)
{
    connected = false;
    scanner.toggleScan();
    EXPECT_FALSE(scanner.isScanning());

    connected = true;
    scanner.setRooms({});
    scanner.toggleScan();
    EXPECT_FALSE(scanner.isScanning()) << "an empty list does not start";

    scanner.setRooms({QStringLiteral("SPAIN")});
    // Created after the two refused starts, so the two signals counted below are one start and one
    // stop.
    QSignalSpy changes(&scanner, &RoomScanner::scanningChanged);
    scanner.toggleScan();
    EXPECT_TRUE(scanner.isScanning());
    EXPECT_EQ(entered, QStringList{"SPAIN"}) << "the first room is entered at once";
    scanner.toggleScan();
    EXPECT_FALSE(scanner.isScanning());
    ASSERT_EQ(changes.size(), 2);
    EXPECT_FALSE(changes.at(1).at(0).toBool());
}

TEST_F(RoomScannerTest, VisitsOneRoomPerStepAndKeepsItsPlaceAcrossStops)
{
    scanner.startScan();
    step();
    EXPECT_EQ(entered, (QStringList{"SPAIN", "MEXICO"}));
    scanner.stopScan();
    step();
    EXPECT_EQ(entered.size(), 2) << "no steps while stopped";

    scanner.startScan();
    step();
    // The second start enters TEST, the room after MEXICO, and the step then wraps round to SPAIN.
    // Starting again does not go back to the first room.
    EXPECT_EQ(entered, (QStringList{"SPAIN", "MEXICO", "TEST", "SPAIN"})) << "after the last room the first";
}

TEST_F(RoomScannerTest, VoiceHoldsTheRoomUntilItHasBeenQuietForMoreThanFiveSeconds)
{
    scanner.startScan(); // SPAIN
    scanner.pauseScan();
    // The fifth step comes exactly 5000 ms after the voice, and the hold needs more than that to
    // end, so MEXICO is not entered yet.
    for (int second = 1; second <= 5; ++second)
        step();
    EXPECT_EQ(entered, QStringList{"SPAIN"}) << "held for five seconds after the voice";
    step(); // more than 5000 ms: the hold ends here, the room stays for this step
    EXPECT_FALSE(scanner.paused());
    EXPECT_EQ(entered, QStringList{"SPAIN"});
    step();
    EXPECT_EQ(last(), QStringLiteral("MEXICO"));
}

TEST_F(RoomScannerTest, AStartWhileHeldCountsAsActivity)
{
    scanner.pauseScan(); // voice heard before the scanner runs
    // A minute is far beyond the hold, but no step has run to end it, so the start finds the
    // scanner still held.
    clock += 60'000;
    scanner.startScan();
    EXPECT_TRUE(entered.isEmpty()) << "still held from the earlier voice";
    // The start renews the hold, so six more steps are needed: the fifth stands at 5000 ms and the
    // sixth, at 6000 ms, ends it. The first room is entered one step later.
    for (int second = 1; second <= 6; ++second)
        step();
    EXPECT_FALSE(scanner.paused());
    step();
    EXPECT_EQ(entered, QStringList{"SPAIN"});
}

TEST_F(RoomScannerTest, AShortenedListStartsAgainAndAnEmptiedOneStops)
{
    scanner.startScan(); // SPAIN
    step();                  // MEXICO, next is TEST
    // The next position was the third, which a list of two no longer has, so the scan goes on from
    // the first room.
    scanner.setRooms({QStringLiteral("ARGENTINA"), QStringLiteral("LOCAL1")});
    step();
    EXPECT_EQ(last(), QStringLiteral("ARGENTINA"));

    scanner.setRooms({});
    // The step is what finds the list empty and ends the scan.
    step();
    EXPECT_FALSE(scanner.isScanning());
}

TEST_F(RoomScannerTest, NoRoomChangesWhileDisconnected)
{
    scanner.startScan();
    connected = false;
    step();
    EXPECT_EQ(entered, QStringList{"SPAIN"});
}

TEST(RoomScannerTimer, StepsOnItsOwnWhileScanning)
{
    test::ensureApplication();
    QStringList entered;
    // Steps every 10 ms with the usual hold of 5000 ms.
    RoomScanner scanner({[] { return true; }, [&](const QString& room) { entered << room; }}, {10ms, 5000});
    scanner.setRooms({QStringLiteral("SPAIN"), QStringLiteral("MEXICO")});
    scanner.startScan();
    // SPAIN is entered by the start itself; the next two entries need the timer, and the third
    // shows that it goes round the list of two.
    EXPECT_TRUE(test::waitFor([&] { return entered.size() >= 3; }));
    scanner.stopScan();
    const qsizetype count = entered.size();
    // Five intervals long, so a step still pending after the stop would have added a room.
    test::processEventsFor(50);
    EXPECT_EQ(entered.size(), count) << "a stop cancels the pending step";
}

} // namespace
