// SPDX-License-Identifier: GPL-3.0-or-later
// The jitter buffer's delay on made-up arrival times: no clock, no sockets, the same every run.
#include "link/JitterBuffer.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <vector>

using namespace quokka;

namespace {

using Samples = std::vector<std::int16_t>;

Samples loud(int k)
{
    return Samples(JitterBuffer::kFrame, std::int16_t(1000 + k));
}
Samples quiet(int k)
{
    return Samples(JitterBuffer::kFrame, std::int16_t(k % 7));
}

// Plays one transmission: frame k is sent at `sentAt + 20 k` and arrives `lateness(k)` later;
// the buffer takes its turns when it asks. Returns the turns it played.
struct Played {
    std::vector<JitterBuffer::Kind> turns;
    std::vector<Millis> voiceWaits; // arrival to turn, per frame played
};

template <typename Lateness, typename Content>
Played transmit(JitterBuffer& b, std::uint8_t session, Millis sentAt, int frames, Lateness lateness, Content content)
{
    struct Event {
        Millis at;
        int k;
    };
    std::vector<Event> arrivals;
    for (int k = 0; k <= frames; ++k)
        arrivals.push_back({sentAt + 20 * k + lateness(k), k});
    std::stable_sort(arrivals.begin(), arrivals.end(), [](const Event& a, const Event& b) { return a.at < b.at; });
    Played run;
    std::size_t next = 0;
    for (Millis now = sentAt; now < sentAt + 20 * frames + 3000; ++now) {
        while (next < arrivals.size() && arrivals[next].at <= now) {
            const int k = arrivals[next++].k;
            const Samples s = content(k);
            b.push(session, std::uint16_t(k), k == frames, k == frames ? nullptr : s.data(), now);
        }
        if (const auto turn = b.nextTurnAt(); turn && *turn <= now) {
            const auto pulled = b.pull(now);
            run.turns.push_back(pulled.kind);
            if (pulled.kind == JitterBuffer::Kind::Voice)
                run.voiceWaits.push_back(now - pulled.arrivedAt);
            if (pulled.kind == JitterBuffer::Kind::End)
                break;
        }
    }
    return run;
}

const auto onTime = [](int) { return Millis(0); };

} // namespace

TEST(JitterBuffer, EachTransmissionStartsWithWhatTheLinkHasShown)
{
    JitterBuffer b;
    // Nothing known yet: the first transmission waits the start value.
    Played first = transmit(b, 1, 1000, 100, onTime, loud);
    ASSERT_FALSE(first.voiceWaits.empty());
    EXPECT_EQ(first.voiceWaits.front(), 20);
    // A link that kept time: the next one starts after the margin alone, and plays back to back.
    Played second = transmit(b, 2, 10000, 50, onTime, loud);
    EXPECT_EQ(second.voiceWaits.front(), 3);
    EXPECT_EQ(b.counts().played, 50);
    EXPECT_EQ(b.counts().concealed, 0);
}

TEST(JitterBuffer, DelayGrowsAtOnceOnALateFrameAndComesDownOnQuietFrames)
{
    const struct {
        const char* what;
        bool quietTail;
        bool comesDown;
    } cases[] = {
        {"quiet frames after the spike", true, true},
        {"voice all along", false, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        JitterBuffer b;
        transmit(b, 1, 1000, 100, onTime, loud); // learns a calm link
        // From frame 20 to 39 the link takes 45 ms longer. The turns of 20 to 22 have passed when
        // 20 arrives; from then on the delay is enough.
        const auto spike = [](int f) { return Millis(f >= 20 && f < 40 ? 45 : 0); };
        const auto content = [&](int f) { return k.quietTail && f > 60 ? quiet(f) : loud(f); };
        transmit(b, 2, 10000, 800, spike, content); // the spike leaves the 10 s window
        const auto& c = b.counts();
        EXPECT_EQ(c.late, 3) << "the delay grows at once";
        EXPECT_GE(c.stretched, 1);
        EXPECT_EQ(c.concealed, c.late);
        if (k.comesDown)
            EXPECT_GE(c.skipped, 1) << "then comes down on quiet frames";
        else
            EXPECT_EQ(c.skipped, 0) << "voice is never skipped";
        EXPECT_EQ(c.played + c.skipped + c.concealed, 800);
    }
}

TEST(JitterBuffer, ArrivalsAreSortedByCounterAndSession)
{
    JitterBuffer b;
    const Samples a = loud(1), c = loud(2);
    struct Step {
        std::uint8_t session;
        std::uint16_t counter;
        bool end;
        const Samples* samples;
        JitterBuffer::Verdict verdict;
        bool newTalker, ended;
    };
    using V = JitterBuffer::Verdict;
    const Step steps[] = {
        {5, 1, false, &c, V::Taken, true, false},
        {5, 0, false, &a, V::Taken, false, false},     // overtaken: still in time
        {5, 1, false, &c, V::Duplicate, false, false},
        {5, 2, true, nullptr, V::Taken, false, true},
        {5, 2, true, nullptr, V::Duplicate, false, false}, // the end twice: logged once
    };
    Millis now = 100;
    for (const Step& s : steps)
    {
        const auto arrival = b.push(s.session, s.counter, s.end, s.samples ? s.samples->data() : nullptr, now++);
        EXPECT_EQ(arrival.verdict, s.verdict) << int(s.counter);
        EXPECT_EQ(arrival.newTalker, s.newTalker) << int(s.counter);
        EXPECT_EQ(arrival.ended, s.ended) << int(s.counter);
    }
    std::vector<std::int16_t> firstSamples;
    JitterBuffer::Kind kind{};
    while (kind != JitterBuffer::Kind::End) {
        const auto at = b.nextTurnAt();
        ASSERT_TRUE(at);
        const auto pulled = b.pull(*at);
        kind = pulled.kind;
        if (kind == JitterBuffer::Kind::Voice)
            firstSamples.push_back(pulled.samples[100]);
        now = *at;
    }
    EXPECT_EQ(firstSamples, (std::vector<std::int16_t>{1001, 1002}));
    EXPECT_EQ(b.push(5, 1, false, c.data(), now + 10).verdict, V::Stale) << "a straggler after the end";
    EXPECT_TRUE(b.push(6, 0, false, c.data(), now + 20).newTalker);
}

TEST(JitterBuffer, ACounterThatDoesNotMoveIsPlayedInArrivalOrder)
{
    JitterBuffer stuck;
    Millis now = 1000;
    for (int k = 0; k < 10; ++k) {
        const Samples s = loud(k);
        EXPECT_EQ(stuck.push(4, 0, false, s.data(), now).verdict, JitterBuffer::Verdict::Taken) << k;
        now += 20;
    }
    std::vector<std::int16_t> order;
    for (int turns = 0; turns < 10; ++turns) {
        const auto pulled = stuck.pull(*stuck.nextTurnAt());
        order.push_back(pulled.samples[0]);
    }
    EXPECT_EQ(order, (std::vector<std::int16_t>{1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009}));
}
