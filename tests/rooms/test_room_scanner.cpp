// SPDX-License-Identifier: GPL-3.0-or-later
// The scanner's steps on a clock the test moves, and its own timer once on the real clock.
#include "rooms/RoomScanner.h"
#include "support/QtApp.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace quokka;
using namespace std::chrono_literals;

namespace {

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
        scanner.scanner_room();
    }

    QString last() const { return entered.isEmpty() ? QString() : entered.back(); }

    bool connected = true;
    std::atomic<Millis> clock{1'000'000};
    QStringList entered;
    RoomScanner scanner{{[this] { return connected; }, [this](const QString& room) { entered << room; },
                         [this] { return clock.load(); }}};
};

TEST_F(RoomScannerTest, TheButtonNeedsALinkAndARoomList)
{
    connected = false;
    scanner.btnscan();
    EXPECT_FALSE(scanner.switch_scan());

    connected = true;
    scanner.setRooms({});
    scanner.btnscan();
    EXPECT_FALSE(scanner.switch_scan()) << "an empty list does not start";

    scanner.setRooms({QStringLiteral("SPAIN")});
    QSignalSpy changes(&scanner, &RoomScanner::scanningChanged);
    scanner.btnscan();
    EXPECT_TRUE(scanner.switch_scan());
    EXPECT_EQ(entered, QStringList{"SPAIN"}) << "the first room is entered at once";
    scanner.btnscan();
    EXPECT_FALSE(scanner.switch_scan());
    ASSERT_EQ(changes.size(), 2);
    EXPECT_FALSE(changes.at(1).at(0).toBool());
}

TEST_F(RoomScannerTest, VisitsOneRoomPerStepAndKeepsItsPlaceAcrossStops)
{
    scanner.scanner_start();
    step();
    EXPECT_EQ(entered, (QStringList{"SPAIN", "MEXICO"}));
    scanner.scanner_stop();
    step();
    EXPECT_EQ(entered.size(), 2) << "no steps while stopped";

    scanner.scanner_start();
    step();
    EXPECT_EQ(entered, (QStringList{"SPAIN", "MEXICO", "TEST", "SPAIN"})) << "after the last room the first";
}

TEST_F(RoomScannerTest, VoiceHoldsTheRoomUntilItHasBeenQuietForMoreThanFiveSeconds)
{
    scanner.scanner_start(); // SPAIN
    scanner.pausar_scanneo();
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
    scanner.pausar_scanneo(); // voice heard before the scanner runs
    clock += 60'000;
    scanner.scanner_start();
    EXPECT_TRUE(entered.isEmpty()) << "still held from the earlier voice";
    for (int second = 1; second <= 6; ++second)
        step();
    EXPECT_FALSE(scanner.paused());
    step();
    EXPECT_EQ(entered, QStringList{"SPAIN"});
}

TEST_F(RoomScannerTest, AShortenedListStartsAgainAndAnEmptiedOneStops)
{
    scanner.scanner_start(); // SPAIN
    step();                  // MEXICO, next is TEST
    scanner.setRooms({QStringLiteral("ARGENTINA"), QStringLiteral("LOCAL1")});
    step();
    EXPECT_EQ(last(), QStringLiteral("ARGENTINA"));

    scanner.setRooms({});
    step();
    EXPECT_FALSE(scanner.switch_scan());
}

TEST_F(RoomScannerTest, NoRoomChangesWhileDisconnected)
{
    scanner.scanner_start();
    connected = false;
    step();
    EXPECT_EQ(entered, QStringList{"SPAIN"});
}

TEST(RoomScannerTimer, StepsOnItsOwnWhileScanning)
{
    test::ensureApplication();
    QStringList entered;
    RoomScanner scanner({[] { return true; }, [&](const QString& room) { entered << room; }}, {10ms, 5000});
    scanner.setRooms({QStringLiteral("SPAIN"), QStringLiteral("MEXICO")});
    scanner.scanner_start();
    EXPECT_TRUE(test::waitFor([&] { return entered.size() >= 3; }));
    scanner.scanner_stop();
    const qsizetype count = entered.size();
    test::processEventsFor(50);
    EXPECT_EQ(entered.size(), count) << "a stop cancels the pending step";
}

} // namespace
