// SPDX-License-Identifier: GPL-3.0-or-later
// The Corvane feed's poller against the local Corvane service: what each answer does to the spots
// and to the poller, stopping, one poller at a time, and the tab rule that drives it.
#include "cluster/ClusterFeed.h"
#include "cluster/CorvaneNetwork.h"
#include "support/QtApp.h"

#include <QNetworkAccessManager>
#include <gtest/gtest.h>

using namespace quokka;
using namespace std::chrono_literals;
using Outcome = ClusterFeed::PollOutcome;

namespace {

// Runs a real ClusterFeed against the local Corvane service with a 50 ms interval and checks when
// it polls, which spots it holds and how it ends. A test scripts the service's answer, starts the
// feed, and waits for the polled signal, whose outcomes the fixture collects in order. Stopping is
// checked by counting requests and answers over a stretch of time in which a live poller would
// have asked again. The tab numbers here feed pollerStepOnTab, whose result is handed to follow.
enum Tab { Main = 0, Monitor = 1, Logbook = 2, Corvane = 3, Alarms = 4, Aprs = 5, Settings = 6, About = 7 };

class ClusterFeedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QObject::connect(&feed, &ClusterFeed::polled, [this](Outcome outcome) { outcomes.push_back(outcome); });
    }

    // Starts the feed (when asked) and waits for the next answer.
    Outcome nextOutcome()
    {
        // Only answers that arrive after this call count. With two outcomes recorded, it waits for
        // a third and returns outcomes[2], even if more come in meanwhile. If none comes, the test
        // fails and Unreachable is returned just to have a value.
        const std::size_t before = outcomes.size();
        EXPECT_TRUE(test::waitFor([&] { return outcomes.size() > before; }));
        return outcomes.size() > before ? outcomes[before] : Outcome::Unreachable;
    }

    QStringList callsigns() const
    {
        QStringList calls;
        for (const ClusterSpot& spot : feed.activeSpots())
            calls << spot.callsign;
        return calls;
    }

    test::CorvaneNetwork net;
    QNetworkAccessManager manager;
    // Built from the manager and the services, so it must stay declared after both.
    ClusterFeed feed{manager, net.services, {.interval = 50ms, .timeout = 5s}};
    std::vector<Outcome> outcomes;
};

} // namespace

TEST_F(ClusterFeedTest, SpotsKeepTheFeedsOrderAndARecordLackingAMemberCostsOnlyItself)
{
    EXPECT_TRUE(feed.activeSpots().isEmpty()) << "nothing before the first answer";
    // Four entries, two of them usable: LU2BBB has no "fecha" and the third is a bare string.
    // LU3CCC has numbers where text is usual, and LU1AAA carries an extra "id"; neither costs the
    // record its place.
    net.corvane().setFeedResponse({200, R"([
        {"callsign": "LU1AAA", "actividad": "  Net tonight \n", "fecha": "01/05/2024", "lugar": "TG 7",
         "tipo_lugar": "DMR", "created_at": "2024-05-01T18:30:00.123Z", "id": 9},
        {"callsign": "LU2BBB", "actividad": "no date", "lugar": "TG 7", "tipo_lugar": "DMR",
         "created_at": "2024-05-01T18:30:00Z"},
        "not a record",
        {"callsign": "LU3CCC", "actividad": "numbers", "fecha": 20240501, "lugar": 722,
         "tipo_lugar": "YSF", "created_at": "2024-05-02T08:00:00.5Z"}
    ])"});
    feed.start();
    ASSERT_EQ(nextOutcome(), Outcome::Replaced);

    ASSERT_EQ(callsigns(), QStringList({"LU1AAA", "LU3CCC"}));
    const ClusterSpot& first = feed.activeSpots()[0];
    // The activity loses its surrounding blanks and line break, while the creation time is kept
    // exactly as sent.
    EXPECT_EQ(first, (ClusterSpot{"LU1AAA", "Net tonight", "01/05/2024", "TG 7", "DMR", "2024-05-01T18:30:00.123Z"}));
    // A JSON number is turned into its plain digits: 20240501 becomes "20240501" and 722 becomes
    // "722".
    EXPECT_EQ(feed.activeSpots()[1].spotDate, "20240501");
    EXPECT_EQ(feed.activeSpots()[1].roomOrTalkgroup, "722");
}

// After a good feed, one bad answer: whether the spots stay and whether polling goes on.
TEST_F(ClusterFeedTest, EachAnswerKeepsOrEndsThePollerAsItShould)
{
    struct Case {
        const char* name;
        std::function<void(testnet::CorvaneControl&)> script;
        Outcome outcome;
        bool stillPolling;
        const char* console;
    };
    // An error status keeps the poller running and prints nothing. A body that is not a JSON
    // array, or no connection, ends it with one console line; the object is valid JSON but gets
    // the same message as the HTML.
    const Case cases[] = {
        {"503", [](auto& c) { c.setFeedResponse({503, "busy", "text/plain"}); }, Outcome::KeptOnStatus, true, ""},
        {"404", [](auto& c) { c.setFeedResponse({404, "", "text/plain"}); }, Outcome::KeptOnStatus, true, ""},
        {"not JSON", [](auto& c) { c.setFeedResponse({200, "<html>", "text/html"}); }, Outcome::NotAFeed, false,
         "Corvane: the spot feed is not JSON\n"},
        {"an object", [](auto& c) { c.setFeedResponse({200, R"({"detail": "x"})"}); }, Outcome::NotAFeed, false,
         "Corvane: the spot feed is not JSON\n"},
        {"dropped", [](auto& c) { c.setDropConnection(testnet::CorvaneControl::Endpoint::Feed, true); },
         Outcome::Unreachable, false, "Failed to establish a new connection with Corvane\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lifts a drop set by an earlier case, as each case has to begin with a good answer.
        net.corvane().setDropConnection(testnet::CorvaneControl::Endpoint::Feed, false);
        net.corvane().setSpots({test::spot("LU1AAA", "one"), test::spot("LU2BBB", "two")});
        feed.start();
        ASSERT_TRUE(test::waitFor([&] { return callsigns() == QStringList({"LU1AAA", "LU2BBB"}); }));

        c.script(net.corvane());
        // Capturing starts before the next answer is waited for, because the message is printed
        // while that answer is handled.
        testing::internal::CaptureStdout();
        Outcome outcome = nextOutcome();
        while (outcome == Outcome::Replaced) // an answer already on its way when the script changed
            outcome = nextOutcome();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.console);
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(feed.isPolling(), c.stillPolling);
        EXPECT_EQ(callsigns(), QStringList({"LU1AAA", "LU2BBB"})) << "the last spots stay";

        // Leaving the tab: a running poller empties the spots; an ended one has nobody to do it.
        feed.follow(PollerStep::Stop);
        EXPECT_EQ(feed.activeSpots().isEmpty(), c.stillPolling);
        feed.stop();
        outcomes.clear();
    }
}

TEST_F(ClusterFeedTest, StoppingEndsThePollerAtOnceAndEmptiesTheSpots)
{
    net.corvane().setSpots({test::spot("LU1AAA", "one")});
    feed.start();
    ASSERT_EQ(nextOutcome(), Outcome::Replaced);
    ASSERT_EQ(feed.activeSpots().size(), 1);

    feed.stop();
    EXPECT_FALSE(feed.isPolling());
    EXPECT_TRUE(feed.activeSpots().isEmpty());
    // Taken after the stop, so requests made while the poller was running don't count.
    const std::size_t asked = net.corvane().feedRequests();
    test::processEventsFor(300); // six intervals
    EXPECT_EQ(net.corvane().feedRequests(), asked) << "a stopped poller asks no more";
    EXPECT_TRUE(feed.activeSpots().isEmpty());

    feed.start();
    EXPECT_EQ(nextOutcome(), Outcome::Replaced);
    EXPECT_EQ(feed.activeSpots().size(), 1);
}

TEST_F(ClusterFeedTest, StartingAgainWhilePollingLeavesOnePoller)
{
    // With an hour between polls, a second request during the test can only come from a second
    // poller. The fixture's own feed is never started here, so the service's count belongs to this
    // one alone.
    ClusterFeed slow{manager, net.services, {.interval = 1h, .timeout = 5s}};
    std::size_t answers = 0;
    QObject::connect(&slow, &ClusterFeed::polled, [&](Outcome) { ++answers; });
    slow.start();
    slow.start();
    slow.follow(PollerStep::Start);
    ASSERT_TRUE(test::waitFor([&] { return answers >= 1; }));
    slow.start();
    test::processEventsFor(300);
    EXPECT_EQ(net.corvane().feedRequests(), 1u);
    EXPECT_EQ(answers, 1u);

    // Stopped and started again before the old request could answer: still one.
    slow.stop();
    slow.start();
    slow.stop();
    slow.start();
    ASSERT_TRUE(test::waitFor([&] { return answers >= 2; }));
    test::processEventsFor(300);
    // One answer from before plus one from the last start. The run that was started and stopped in
    // between must not report any.
    EXPECT_EQ(answers, 2u);
}

TEST_F(ClusterFeedTest, TheCorvaneTabStartsItTheMonitorTabKeepsItAnyOtherStopsIt)
{
    net.corvane().setSpots({test::spot("LU1AAA", "one")});
    struct Step {
        int tab;
        bool polling;
    };
    // The steps build on each other: Monitor gives false from a stopped feed but true right after
    // Corvane. Each stopping tab follows a Corvane step, so there is a running poller for it to
    // stop.
    const Step steps[] = {
        {Monitor, false}, // the companion tab starts nothing
        {Corvane, true},  {Monitor, true}, {Corvane, true}, {Main, false},  {Corvane, true},
        {Logbook, false}, {Corvane, true}, {Alarms, false}, {Corvane, true}, {Aprs, false},
        {Corvane, true},  {Settings, false}, {Corvane, true}, {About, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.tab);
        feed.follow(pollerStepOnTab(step.tab, Corvane, Monitor));
        EXPECT_EQ(feed.isPolling(), step.polling);
        if (!step.polling)
            EXPECT_TRUE(feed.activeSpots().isEmpty());
        else
            EXPECT_TRUE(test::waitFor([&] { return feed.activeSpots().size() == 1; }));
    }
    // The second argument is the tab that starts the poller and the third the one that keeps it.
    // Swapping them swaps the results, so neither role is tied to a tab number.
    static_assert(pollerStepOnTab(Monitor, Monitor, Corvane) == PollerStep::Start);
    static_assert(pollerStepOnTab(Corvane, Monitor, Corvane) == PollerStep::Keep);
}
