// SPDX-License-Identifier: GPL-3.0-or-later
// Who is on the master, read from a local master's whois.json: the list of the operator's room, the
// online map for the alarms, the answers that empty the list, and the monitor's life per connection.
#include "config/IniDocument.h"
#include "config/Services.h"
#include "monitor/OnlineStations.h"
#include "monitor/WhoisOnline.h"
#include "support/LocalNetwork.h"
#include "support/QtApp.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace quokka;
using namespace std::chrono_literals;

// Reads who is online, first from a literal array and then by polling a master that runs inside
// the test. WhoisOnline::read yields two results from one answer, the calls of one room and a map
// of call to room for everybody counted. OnlineStations fetches the answer, once or at an
// interval, and reports through signals: listChanged for the room, polled for the map, readFailed
// for an answer it cannot use. The fixture gathers these signals in vectors, and the tests wait on
// them while the event loop runs.
TEST(WhoisOnline, CountsDesktopAndMobileClientsListsTheRoomAndStopsAtABrokenRecord)
{
    const QJsonArray whois = QJsonDocument::fromJson(R"([
        {"Call":"EA1AAA","device":"WINDOWS","room":"TEST"},
        {"Call":"EA2BBB","device":"ANDROID","room":"SPAIN"},
        {"Call":"EA3CCC","device":"LINUX","room":"TEST"},
        {"Call":"EA4DDD","device":"ANDROID","room":"TEST"},
        {"Call":"EA5EEE","device":"WINDOWS"},
        {"Call":"EA6FFF","device":"WINDOWS","room":"TEST"}
    ])").array();
    const WhoisOnline online = WhoisOnline::read(whois, QStringLiteral("TEST"));
    // EA3CCC is in the room but its LINUX device is not counted, so it is in neither result.
    // EA5EEE has no room and ends the reading, which is why the complete EA6FFF after it is
    // missing as well.
    EXPECT_EQ(online.listed, QStringList({"EA4DDD", "EA1AAA"})) << "the last of the room on top";
    EXPECT_EQ(online.online, (OnlineMap{{"EA1AAA", "TEST"}, {"EA2BBB", "SPAIN"}, {"EA4DDD", "TEST"}}));
}

namespace {

// The members depend on their order: services is read from the running network, and stations takes
// the manager, the services and lambdas that use network and room. Keep each one below what it
// uses.
class OnlineStationsTest : public ::testing::Test {
protected:
    OnlineStationsTest()
    {
        QObject::connect(&stations, &OnlineStations::listChanged, [this](const QStringList& calls) { lists.push_back(calls); });
        QObject::connect(&stations, &OnlineStations::polled, [this](const OnlineMap& map) { maps.push_back(map); });
        // All three bots must be logged in before a test polls, because the first map is compared
        // exactly. It is an EXPECT since gtest's ASSERT macros return from the function and cannot
        // be used in a constructor.
        EXPECT_TRUE(test::waitFor([&] { return network.net().botLoggedIn(0) && network.net().botLoggedIn(1) && network.net().botLoggedIn(2); }));
    }

    test::LocalNetwork network{::testing::UnitTest::GetInstance()->current_test_info()->name(),
                               [](testnet::TestNetworkConfig& config) {
                                   // A first talk after an hour keeps the bots silent for the
                                   // length of a test. EA3BOT sits in the operator's room with a
                                   // LINUX device, so it must stay out of both the list and the
                                   // map.
                                   config.bots.push_back({.call = "EA1BOT", .dmrId = 2140001, .room = "TEST", .firstTalk = 3600s});
                                   config.bots.push_back({.call = "EA2BOT", .dmrId = 2140002, .room = "SPAIN", .firstTalk = 3600s});
                                   config.bots.push_back({.call = "EA3BOT", .dmrId = 2140003, .room = "TEST", .device = "LINUX",
                                                          .firstTalk = 3600s});
                               }};
    Services services = Services::fromDocument(IniDocument::parse(QString::fromUtf8(network.servicesSection())), QString());
    QNetworkAccessManager manager;
    QString room = QStringLiteral("TEST");
    // Address and room are passed as functions, so a test can change the room field and the next
    // request follows it without a new object. The short interval keeps the waits below brief.
    OnlineStations stations{{manager, services, [this] { return network.masterAddress(); }, [this] { return room; }},
                            {.interval = 150ms, .settle = 50ms, .timeout = 5s}};
    std::vector<QStringList> lists;
    std::vector<OnlineMap> maps;
};

} // namespace

TEST_F(OnlineStationsTest, TheMonitorMapsEveryRoomAndTheOneShotListsTheChosenRoom)
{
    stations.startMonitor();
    ASSERT_TRUE(test::waitFor([&] { return !maps.empty(); }));
    EXPECT_EQ(maps[0], (OnlineMap{{"EA1BOT", "TEST"}, {"EA2BOT", "SPAIN"}}));
    EXPECT_EQ(lists.back(), QStringList({"EA1BOT"}));

    // The monitor may still finish the cycle it is in, so its end is waited for below and not
    // assumed here.
    stations.endMonitorAfterCycle();
    room = QStringLiteral("SPAIN");
    stations.refreshOnce();
    ASSERT_TRUE(test::waitFor([&] { return !lists.empty() && lists.back() == QStringList({"EA2BOT"}); }));
    ASSERT_TRUE(test::waitFor([&] { return !stations.monitorRunning(); }));
    const std::size_t polls = maps.size();
    // 500 ms is more than three intervals of 150 ms, so a monitor still running would have added a
    // map by then.
    test::processEventsFor(500);
    EXPECT_EQ(maps.size(), polls) << "no poll after the monitor ended";
}

TEST_F(OnlineStationsTest, AnswersThatAreNoListChangeNothingAndAreAnnounced)
{
    // A master in trouble (an error status, a page that is no list, an answer cut off) has not seen
    // everybody leave: the list and the alarms keep what they had, the monitor polls on, every
    // failure is announced.
    struct Case {
        const char* name;
        testnet::HttpResponse answer;
    };
    // Each case fails at another stage: the status, the parsing, the transfer. The body of the
    // last one is a valid empty list, so only the cut delivery tells it from a master with nobody
    // on it.
    const Case cases[] = {{"status 503", {503, "", "text/plain"}},
                          {"not JSON", {200, "<html>", "text/html"}},
                          {"out of reach", {200, "[]", "application/json", {}, testnet::HttpResponse::Delivery::CutShort}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        network.master().setHttpOverride(QStringLiteral("/api/whois.json"), c.answer);
        // A fresh object for each case starts with no list and no failures; the fixture's own
        // stations is not started in this test.
        OnlineStations again{{manager, services, [this] { return network.masterAddress(); }, [this] { return room; }},
                             {.interval = 100ms, .settle = 10ms, .timeout = 5s}};
        std::vector<QStringList> againLists;
        std::vector<OnlineMap> againMaps;
        QObject::connect(&again, &OnlineStations::listChanged, [&](const QStringList& calls) { againLists.push_back(calls); });
        QObject::connect(&again, &OnlineStations::polled, [&](const OnlineMap& map) { againMaps.push_back(map); });
        // The spy has to be in place before the first request, or the one-shot's failure could be
        // missed in the count of three.
        QSignalSpy failures(&again, &OnlineStations::readFailed);
        again.refreshOnce();
        again.startMonitor();
        ASSERT_TRUE(test::waitFor([&] { return failures.size() >= 3; })) << "the one-shot and two polls";
        EXPECT_TRUE(again.monitorRunning());
        // Any signal would add an entry, even one with an empty list, so these checks prove that
        // nothing was emitted.
        EXPECT_TRUE(againMaps.empty());
        EXPECT_TRUE(againLists.empty());

        // The master well again: the next poll brings the list.
        network.master().clearHttpOverride(QStringLiteral("/api/whois.json"));
        ASSERT_TRUE(test::waitFor([&] { return !againMaps.empty(); }));
        EXPECT_EQ(againMaps.back(), (OnlineMap{{"EA1BOT", "TEST"}, {"EA2BOT", "SPAIN"}}));
    }
}
