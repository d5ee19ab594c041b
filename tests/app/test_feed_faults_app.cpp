// SPDX-License-Identifier: GPL-3.0-or-later
// Test environment: no-keyring
// The whole client while the master's web feeds fail: the room directory (reloaded by Save), the
// online list with its alarms, and the Monitor's transmissions. Whatever the failure (an error
// status, a body that is no JSON, a TLS stream cut short, an answer that never ends, a certificate
// that does not verify), the operator is told which feed failed, the last data stays on screen, and
// the window keeps answering (its longest stall is printed for docs/reliability.md).
#include "app/LinkAppFixture.h"
#include "alarms/ui/AlarmsFeature.h"
#include "alarms/ui/AlarmsLogView.h"
#include "base/EventLoopProbe.h"
#include "link/LinkController.h"
#include "monitor/ActiveQsoFeed.h"
#include "monitor/ui/MonitorFeature.h"
#include "monitor/ui/OnlineFeature.h"
#include "monitor/ui/OnlineListView.h"
#include "settings/ui/SettingsFeature.h"
#include "shell/MainWindow.h"
#include "shell/Toast.h"

#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <cstdio>
#include <functional>

using namespace quokka;
using namespace std::chrono_literals;

namespace {

using Delivery = testnet::HttpResponse::Delivery;

struct FeedFault {
    const char* name;
    std::function<void(testnet::MasterControl&, const QString& path)> apply;
};

// A body long enough to be cut in the middle: a feed of stations nobody reads.
QByteArray longFeed()
{
    QByteArray feed = "[";
    for (int i = 0; i < 200; ++i)
        feed += (i ? "," : "") + QByteArray(R"({"Call": "EA9X)") + QByteArray::number(i) + R"(", "room": "ELSEWHERE"})";
    return feed + "]";
}

void answerWith(testnet::MasterControl& master, const QString& path, testnet::HttpResponse response)
{
    master.setHttpOverride(path, response);
}

const FeedFault kFaults[] = {
    {"Status500", [](auto& m, const QString& path) { answerWith(m, path, {500, "busy", "text/plain"}); }},
    {"NotJson", [](auto& m, const QString& path) { answerWith(m, path, {200, "<html>maintenance</html>", "text/html"}); }},
    {"CutShort", [](auto& m, const QString& path) { answerWith(m, path, {200, longFeed(), "application/json", {}, Delivery::CutShort}); }},
    {"NeverEnds", [](auto& m, const QString& path) { answerWith(m, path, {200, longFeed(), "application/json", {}, Delivery::Trickle}); }},
    {"UntrustedCertificate", [](auto& m, const QString&) { m.setUntrustedCertificate(true); }},
};

const QString kFeeds[] = {QStringLiteral("/api/rooms4.json"), QStringLiteral("/api/whois.json"),
                          QStringLiteral("/api/active.json")};

} // namespace

class FeedFaultTest : public test::LinkAppFixture, public ::testing::WithParamInterface<FeedFault> {
protected:
    QStringList listed()
    {
        QStringList calls;
        OnlineListView& list = client->feature<OnlineFeature>().list();
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            calls << list.topLevelItem(i)->text(0);
        return calls;
    }
    int roomCount() { return test::named<QComboBox>(client->mainPage(), "combo_sala")->count(); }
    const QJsonArray& monitorData() { return client->feature<MonitorFeature>().feed().activeQsos(); }
    QString alarmLog() { return client->feature<AlarmsFeature>().page().logEdit()->toPlainText(); }
};

TEST_P(FeedFaultTest, TheOperatorIsToldAndTheLastDataStays)
{
    start("myCall = LU1ABC\ncode = 4321", "[AUTO]\nalarms = EA1BOT\n");
    EventLoopProbe probe;
    probe.start();
    const int rooms = roomCount();
    ASSERT_GT(rooms, 0);

    // Every feed has something to show: a transmission in the Monitor, two stations in the room,
    // the watched one online.
    ASSERT_TRUE(network.net().botTalk(0, 120s));
    connectInRoom(QStringLiteral("TEST"));
    ASSERT_TRUE(test::waitFor([&] { return listed().contains("EA1BOT") && listed().contains("LU1ABC"); }));
    ASSERT_TRUE(test::waitFor([&] { return alarmLog().contains("EA1BOT\ton"); }, 15000));
    // The alarm turned to its tab; the operator turns to the Monitor.
    client->window().tabs()->setCurrentIndex(MainWindow::TabMonitor);
    ASSERT_TRUE(test::waitFor([&] { return !monitorData().isEmpty(); }));

    QSignalSpy notices(&client->toast(), &Toast::shown);
    for (const QString& path : kFeeds)
        GetParam().apply(network.master(), path);
    probe.reset(); // from here on the window's own stalls only, not the test's set-up

    // One notice per feed, naming it; a failure that repeats at every poll is told once.
    const auto noticeFor = [&](const char* resource) {
        const QString expected = client->texts().format("FEED_NOT_READ", QString::fromLatin1(resource));
        int count = 0;
        for (const QList<QVariant>& notice : notices)
            count += notice.at(0).toString() == expected;
        return count;
    };
    EXPECT_TRUE(test::waitFor([&] { return noticeFor("active.json") >= 1; }, 45000)) << "Monitor";
    EXPECT_TRUE(test::waitFor([&] { return noticeFor("whois.json") >= 1; }, 45000)) << "online list";
    test::processEventsFor(1500); // a few more polls of the failing feeds
    EXPECT_EQ(noticeFor("whois.json"), 1);
    EXPECT_EQ(noticeFor("active.json"), 1);

    // The last data is still there, and nobody was taken for gone.
    EXPECT_FALSE(monitorData().isEmpty());
    EXPECT_TRUE(listed().contains("EA1BOT") && listed().contains("LU1ABC")) << listed().join(',').toStdString();
    EXPECT_FALSE(alarmLog().contains("EA1BOT\toff")) << alarmLog().toStdString();
    EXPECT_TRUE(client->link().isLinkConnected()) << "the voice link does not depend on the feeds";

    // Save loads the room directory again (and turns to the Main tab, which ends the Monitor's
    // poller and its data by design).
    client->feature<SettingsFeature>().save();
    EXPECT_TRUE(test::waitFor([&] { return noticeFor("rooms4.json") >= 1; }, 45000)) << "room directory";
    EXPECT_EQ(roomCount(), rooms);

    std::printf("[gui-stall] feeds %s: longest %.1f ms, p99.9 %.1f ms over %lld ticks\n", GetParam().name,
                probe.longestStallMs(), probe.latenessPercentileMs(0.999), static_cast<long long>(probe.ticks()));
}

INSTANTIATE_TEST_SUITE_P(MasterFeeds, FeedFaultTest, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });
