// SPDX-License-Identifier: GPL-3.0-or-later
// Test environment: no-keyring
// Who is on the master, on the whole client: the online list of the operator's room, and a
// watched callsign coming online raising its alarm (sound on ALSA's file device, the Alarms tab).
#include "support/Widgets.h"
#include "app/LinkAppFixture.h"
#include "alarms/ui/AlarmsFeature.h"
#include "shell/MainWindow.h"
#include "monitor/ui/OnlineFeature.h"
#include "alarms/ui/AlarmsLogView.h"
#include "monitor/ui/OnlineListView.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace quokka;
using namespace std::chrono_literals;

namespace {

class OnlineAppTest : public test::LinkAppFixture {
protected:
    QStringList listed()
    {
        QStringList calls;
        OnlineListView& list = client->feature<OnlineFeature>().list();
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            calls << list.topLevelItem(i)->text(0);
        return calls;
    }
};

} // namespace

TEST_F(OnlineAppTest, TheRoomsStationsAreListedAndAWatchedOneRaisesItsAlarm)
{
    start("myCall = LU1ABC\ncode = 4321", "[AUTO]\nalarms = EA1BOT,EA9OFF\n");
    EXPECT_TRUE(listed().isEmpty());
    pickRoom(QStringLiteral("TEST"));
    connectButton()->click();

    // The first poll after connecting: both stations of the room, and the alarm for the watched one.
    ASSERT_TRUE(test::waitFor([&] { return listed().contains("EA1BOT") && listed().contains("LU1ABC"); }));
    QPlainTextEdit* log = client->feature<AlarmsFeature>().page().logEdit();
    ASSERT_TRUE(test::waitFor([&] { return !log->toPlainText().isEmpty(); }, 15000));
    const QStringList lines = log->toPlainText().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1) << "the watched station that is not online raises nothing";
    EXPECT_TRUE(lines[0].startsWith("EA1BOT\ton\t")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith("\tTEST")) << lines[0].toStdString();
    EXPECT_TRUE(test::waitFor([&] { return client->window().tabs()->currentIndex() == MainWindow::TabAlarms; }));

    // Choosing another room refreshes the list at once: nobody but us there.
    pickRoom(QStringLiteral("ARGENTINA"));
    EXPECT_TRUE(test::waitFor([&] { return !listed().contains("EA1BOT"); }));
}
