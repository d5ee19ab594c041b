// SPDX-License-Identifier: GPL-3.0-or-later
// Test environment: no-keyring
// The Monitor tab on the whole client: the master's transmissions in progress, filtered by country
// (the choice kept across runs), the poller following the tabs, and a double-click entering a room.
#include "support/Widgets.h"
#include "app/LinkAppFixture.h"
#include "shell/MainWindow.h"
#include "monitor/ActiveQsoFeed.h"
#include "monitor/ui/MonitorFeature.h"
#include "monitor/ui/MonitorPage.h"

#include <QMouseEvent>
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

    // Chooses the entry, or turns it off when its check mark shows.
    void chooseFilter(const QString& country)
    {
        QComboBox* box = page().countryFilterBox();
        int index = box->findText(QChar(0x3000) + country);
        if (index < 0)
            index = box->findText(QChar(0x2713) + country);
        ASSERT_GE(index, 0) << country.toStdString();
        page().onFilterPicked(index);
    }

    // The client closed and started again on the same config.ini.
    void restart()
    {
        client.reset();
        client = std::make_unique<AppContext>(AppPaths(home.path(), home.path()), dialogs,
                                              std::make_unique<KeychainSecretStore>(), test::quickTimings(), serial);
        client->setQuitHandler([this](int status) { quitStatus = status; });
        ASSERT_EQ(client->start(), 0);
    }

    // What the list receives when the operator double-clicks on `row`.
    void doubleClickOn(QTreeWidgetItem* row)
    {
        QWidget* viewport = page().logMonitor()->viewport();
        const QPoint at = page().logMonitor()->visualItemRect(row).center();
        QMouseEvent click(QEvent::MouseButtonDblClick, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &click);
    }
};

} // namespace

TEST_F(MonitorAppTest, ShowsTheTransmissionsWhileTheTabIsOpenAndEntersARoom)
{
    start();
    ASSERT_TRUE(network.net().botTalk(0, 20s));
    client->window().tabs()->setCurrentIndex(MainWindow::TabMonitor);
    ASSERT_TRUE(test::waitFor([&] { return !client->feature<MonitorFeature>().feed().activeQsos().isEmpty(); }));

    // A newcomer sees every transmission; with ALL turned off, nothing until a country is chosen.
    ASSERT_TRUE(test::waitFor([&] { return shownCalls() == QStringList{"EA1BOT"}; }));
    chooseFilter(QStringLiteral("ALL"));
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

TEST_F(MonitorAppTest, TheFilterChoiceOutlivesTheRun)
{
    start();
    EXPECT_EQ(page().filter().chosenNames(), QStringList{"ALL"}) << "a file without the key is a fresh one";
    ASSERT_TRUE(test::waitFor([&] { return page().countryFilterBox()->count() > 0; }));
    chooseFilter(QStringLiteral("ALL"));
    chooseFilter(QStringLiteral("SPAIN"));
    chooseFilter(QStringLiteral("QUOKKA"));
    EXPECT_TRUE(home.readConfig().contains("[MONITOR]\ncountries = QUOKKA,SPAIN")) << home.readConfig().toStdString();

    restart();
    EXPECT_EQ(page().filter().chosenNames(), (QStringList{"QUOKKA", "SPAIN"}));
    ASSERT_TRUE(test::waitFor([&] { return page().countryFilterBox()->count() > 0; }));
    EXPECT_GE(page().countryFilterBox()->findText(QChar(0x2713) + QStringLiteral("SPAIN")), 0);
}

TEST_F(MonitorAppTest, ADoubleClickEntersTheRoomUnderThePointerAfterARedraw)
{
    start();
    ASSERT_TRUE(network.net().botTalk(0, 20s));
    connectInRoom(QStringLiteral("ARGENTINA"));
    client->window().tabs()->setCurrentIndex(MainWindow::TabMonitor);
    ASSERT_TRUE(test::waitFor([&] { return shownCalls() == QStringList{"EA1BOT"}; }));

    // The first click selected the row; the redraw before the second one cleared the selection.
    page().redrawRows();
    ASSERT_TRUE(page().logMonitor()->selectedItems().isEmpty());
    doubleClickOn(page().logMonitor()->topLevelItem(0));
    // The answers to the master's pings name the room too: wait for the room, not for a count.
    EXPECT_TRUE(test::waitFor([&] { return lastFrom("PONG") == QByteArray("PONG  LU1ABC    TEST"); }))
        << lastFrom("PONG").toStdString();
    EXPECT_EQ(test::named<QComboBox>(client->mainPage(), "combo_sala")->currentText(), QStringLiteral("TEST"));
}
