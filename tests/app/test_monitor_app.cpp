// SPDX-License-Identifier: GPL-3.0-or-later
// Test environment: no-keyring
// The Monitor tab on the whole client: the master's transmissions in progress, filtered by country,
// the poller following the tabs, and a double-click entering a room.
#include "support/Widgets.h"
#include "app/LinkAppFixture.h"
#include "shell/MainWindow.h"
#include "monitor/ActiveQsoFeed.h"
#include "monitor/ui/MonitorFeature.h"
#include "monitor/ui/MonitorPage.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

using namespace quokka;
using namespace std::chrono_literals;

namespace {

class MonitorAppTest : public test::LinkAppFixture {
protected:
    MonitorPage& page() { return client->feature<MonitorFeature>().page(); }

    QStringList shownCalls()
    {
        QStringList calls;
        for (int i = 0; i < page().logMonitor()->topLevelItemCount(); ++i)
            calls << page().logMonitor()->topLevelItem(i)->text(0);
        return calls;
    }

    void chooseFilter(const QString& country)
    {
        QComboBox* box = page().countryFilterBox();
        const int index = box->findText(QChar(0x3000) + country);
        ASSERT_GE(index, 0) << country.toStdString();
        page().onFilterPicked(index);
    }
};

} // namespace

TEST_F(MonitorAppTest, ShowsTheTransmissionsWhileTheTabIsOpenAndEntersARoom)
{
    start();
    ASSERT_TRUE(network.net().botTalk(0, 20s));
    client->window().tabs()->setCurrentIndex(MainWindow::TabMonitor);
    ASSERT_TRUE(test::waitFor([&] { return !client->feature<MonitorFeature>().feed().activeQsos().isEmpty(); }));

    // Nothing is shown until a filter entry is chosen.
    test::processEventsFor(1200);
    EXPECT_TRUE(shownCalls().isEmpty());
    chooseFilter(QStringLiteral("SPAIN"));
    test::processEventsFor(1200);
    EXPECT_TRUE(shownCalls().isEmpty()) << "the bot talks in a room of no selected country";
    chooseFilter(QStringLiteral("QUOKKA"));
    ASSERT_TRUE(test::waitFor([&] { return shownCalls() == QStringList{"EA1BOT"}; }));
    EXPECT_EQ(page().logMonitor()->topLevelItem(0)->text(2), QStringLiteral("TEST"));

    // A double-click while disconnected does nothing; connected, it enters the room.
    page().logMonitor()->setCurrentItem(page().logMonitor()->topLevelItem(0));
    page().logMonitorOnDoubleClick();
    test::processEventsFor(300);
    EXPECT_TRUE(fromClient("PONG").empty());
    pickRoom(QStringLiteral("ARGENTINA"));
    connectButton()->click();
    ASSERT_TRUE(masterGot("PONG"));
    const std::size_t pongs = fromClient("PONG").size();
    page().logMonitor()->setCurrentItem(page().logMonitor()->topLevelItem(0));
    page().logMonitorOnDoubleClick();
    ASSERT_TRUE(masterGot("PONG", pongs + 1));
    EXPECT_EQ(lastFrom("PONG"), QByteArray("PONG  LU1ABC    TEST"));
    EXPECT_EQ(test::named<QComboBox>(client->mainPage(), "combo_sala")->currentText(), QStringLiteral("TEST"));

    // The Corvane tab lets the poller run on; any other tab stops it and empties the list.
    client->window().tabs()->setCurrentIndex(MainWindow::TabCorvane);
    EXPECT_TRUE(client->feature<MonitorFeature>().feed().isPolling());
    client->window().tabs()->setCurrentIndex(MainWindow::TabLogbook);
    EXPECT_FALSE(client->feature<MonitorFeature>().feed().isPolling());
    ASSERT_TRUE(test::waitFor([&] { return shownCalls().isEmpty(); }));
}
