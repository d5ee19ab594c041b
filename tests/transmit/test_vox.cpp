// SPDX-License-Identifier: GPL-3.0-or-later
#include "transmit/Vox.h"

#include <gtest/gtest.h>
#include <string>

using namespace quokka;

namespace {

// The two strings run in step: the test appends one edge character per frame, so both need the
// same length.
struct VoxCase {
    const char* name;
    int delay;
    bool startOn;
    // One character per frame: L loud (threshold + 1), T exactly at the threshold, q quiet,
    // d loud while disconnected.
    std::string frames;
    // One character per frame: '+' on edge, '-' off edge, '.' nothing.
    std::string edges;
};

// With a delay of 3, "Lqqqq" keys at L, gives nothing for two quiet frames, unkeys at the third,
// and stays silent at the fourth because it is already off.
const VoxCase kCases[] = {
    {"strictlyAboveTheThresholdKeys", 3, false, "TTLL", "..+."},
    {"delayQuietFramesAfterTheLastLoudOneUnkey", 3, false, "Lqqqq", "+..-."},
    {"aLoudFrameInTheHangTimeStartsTheCountAgain", 3, false, "LqqLqqq", "+.....-"},
    {"quietFramesEndNothingWhileOff", 3, false, "qqqq", "...."},
    {"atTheThresholdCountsAsQuiet", 2, false, "LTT", "+.-"},
    {"noKeyingWhileDisconnected", 2, false, "ddqLq", "...+."},
    {"aLoudFrameWhileDisconnectedStillHoldsATransmission", 2, false, "Lqdqq", "+...-"},
    {"startingOnGivesTheWholeHangTime", 3, true, "qqq", "..-"},
    {"aDelayOfOneUnkeysAtTheFirstQuietFrame", 1, false, "LqLq", "+-+-"},
};

class VoxTable : public ::testing::TestWithParam<VoxCase> {};

} // namespace

TEST_P(VoxTable, EdgesFollowTheFrames)
{
    const VoxCase& c = GetParam();
    constexpr int threshold = 200;
    Vox vox(threshold, c.delay);
    vox.reset(c.startOn);
    std::string edges;
    for (const char frame : c.frames) {
        // L and d both feed 201, so they differ only in the connected flag below; T feeds exactly
        // 200, and any other letter, even a mistyped one, counts as quiet.
        const int rms = frame == 'L' || frame == 'd' ? threshold + 1 : frame == 'T' ? threshold : 0;
        switch (vox.feed(rms, frame != 'd')) {
        case Vox::Edge::On:
            edges += '+';
            break;
        case Vox::Edge::Off:
            edges += '-';
            break;
        case Vox::Edge::None:
            edges += '.';
            break;
        }
    }
    EXPECT_EQ(edges, c.edges) << c.frames;
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Vox, VoxTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<VoxCase>& info) { return std::string(info.param.name); });

TEST(Vox, FiftyQuietFramesEndTheTransmissionOneSecondAfterTheLastLoudFrame)
{
    Vox vox(200, 50);
    vox.reset(false);
    ASSERT_EQ(vox.feed(201, true), Vox::Edge::On);
    // Covers quiet frames 1 to 49, none of which may unkey; the feed after the loop is the 50th.
    for (int i = 1; i < 50; ++i)
        ASSERT_EQ(vox.feed(0, true), Vox::Edge::None) << i;
    EXPECT_EQ(vox.feed(0, true), Vox::Edge::Off);
    EXPECT_FALSE(vox.on());
}
