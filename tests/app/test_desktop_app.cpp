// SPDX-License-Identifier: GPL-3.0-or-later
// Test environment: no-keyring
// The whole client with the operator's desktop played by the test on a private session bus: a
// watched station and an APRS message for this station raise notices while the window is behind
// another, a click brings the window forward on their tab; the setting turns them off; the
// desktop's global shortcut held to talk, and without a portal the note beside the setting and
// the in-window key of the operator's choice.
#include "app/LinkAppFixture.h"
#include "app/ui/DesktopFeature.h"
#include "desktop/GlobalShortcutsPortal.h"
#include "settings/ui/PttKeySettings.h"
#include "settings/ui/SettingsFeature.h"
#include "settings/ui/SettingsPage.h"
#include "settings/ui/TxControlPage.h"
#include "shell/MainWindow.h"
#include "support/DesktopBusServices.h"
#include "transmit/PushToTalk.h"

#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>
#include <QTest>

using namespace quokka;
using namespace std::chrono_literals;

namespace {

class DesktopAppTest : public test::LinkAppFixture {
protected:
    QByteArray aprsSection()
    {
        return "[APRS]\nchkbox_aprs = 1\nhost = " + network.aprsIs().host().toLatin1() + "\nport = "
            + QByteArray::number(network.aprsIs().port()) + "\n";
    }

    // Another window of the desktop takes the focus: the client's is behind it.
    void putAnotherWindowInFront()
    {
        other = std::make_unique<QWidget>();
        other->show();
        other->activateWindow();
        ASSERT_TRUE(test::waitFor([&] { return !client->window().isActiveWindow(); }));
    }

    // An APRS message for this station, seen through: the client's acknowledgement went out.
    void aprsMessage(const QByteArray& from, const QByteArray& text, const QByteArray& number)
    {
        network.aprsIs().send(from + ">APRS,TCPIP*::LU1ABC   :" + text + "{" + number + "\r\n");
        ASSERT_TRUE(test::waitFor([&] {
            for (const QByteArray& line : network.aprsIs().lines()) {
                if (line.contains(":ack" + number))
                    return true;
            }
            return false;
        }));
        test::processEventsFor(100);
    }

    int currentTab() const { return client->window().tabs()->currentIndex(); }
    PttKeySettings& pttKeys() const
    {
        return *client->feature<SettingsFeature>().page().txControl()->pttKeys();
    }

    bool application_ = (test::ensureApplication(), true); // the services' bus connections need it
    test::NotificationService notices;
    std::unique_ptr<QWidget> other;
};

} // namespace

TEST_F(DesktopAppTest, AlarmsAndMessagesNotifyWhileTheWindowIsBehindAndAClickBringsItForwardOnTheirTab)
{
    ASSERT_TRUE(notices.registered());
    start("myCall = LU1ABC\ncode = 4321", "[AUTO]\nalarms = EA1BOT\n" + aprsSection());
    ASSERT_TRUE(network.aprsIs().waitForClient(5s));
    putAnotherWindowInFront();

    pickRoom(QStringLiteral("TEST"));
    connectButton()->click();
    ASSERT_TRUE(test::waitFor([&] { return notices.notices.size() == 1; }, 15000));
    EXPECT_EQ(notices.notices[0].title, client->texts()("TAB_ALARM_LOG"));
    EXPECT_TRUE(notices.notices[0].body.startsWith("EA1BOT on TEST")) << notices.notices[0].body.toStdString();
    ASSERT_TRUE(test::waitFor([&] { return currentTab() == MainWindow::TabAlarms; }));
    client->window().selectTab(MainWindow::TabMain);

    // A message for this station notifies; one for another station does not.
    network.aprsIs().send("K1ABC>APRS::OTHER-5  :not for us\r\n");
    aprsMessage("W1AW", "hello", "1");
    ASSERT_EQ(notices.notices.size(), 2);
    EXPECT_EQ(notices.notices[1].title, client->texts()("NOTIFY_APRS").replace("{0}", "W1AW"));
    EXPECT_EQ(notices.notices[1].body, QStringLiteral("hello"));

    notices.click(notices.notices[1].id);
    ASSERT_TRUE(test::waitFor([&] { return client->window().isActiveWindow() && currentTab() == MainWindow::TabAprs; }));
    notices.click(notices.notices[0].id);
    ASSERT_TRUE(test::waitFor([&] { return currentTab() == MainWindow::TabAlarms; }));

    // The operator at the window sees the chat already.
    aprsMessage("W1AW", "again", "2");
    EXPECT_EQ(notices.notices.size(), 2);
}

TEST_F(DesktopAppTest, NoNoticesWhenTheSettingIsOff)
{
    start("myCall = LU1ABC\ncode = 4321\nnotifications = 0", aprsSection());
    EXPECT_FALSE(test::named<QCheckBox>(client->window(), "notificationsBox")->isChecked());
    ASSERT_TRUE(network.aprsIs().waitForClient(5s));
    putAnotherWindowInFront();
    aprsMessage("W1AW", "hello", "1");
    EXPECT_TRUE(notices.notices.isEmpty());
}

TEST_F(DesktopAppTest, TheDesktopsShortcutHeldDownTransmitsUntilItIsLetGo)
{
    test::ShortcutsPortal portal;
    ASSERT_TRUE(portal.registered());
    start("myCall = LU1ABC\ncode = 4321", "[TXCTRL]\nglobal_ptt = 1\n");
    GlobalShortcutsPortal& shortcut = client->feature<DesktopFeature>().globalKey();
    ASSERT_TRUE(test::waitFor([&] { return shortcut.state() == GlobalShortcutsPortal::State::Bound; }));
    EXPECT_TRUE(pttKeys().globalKeyNote()->text().isEmpty());
    connectInRoom(QStringLiteral("TEST"));

    portal.press(QStringLiteral("ptt"));
    ASSERT_TRUE(test::waitFor([&] { return client->ptt().isTransmitting(); }));
    portal.release(QStringLiteral("ptt"));
    ASSERT_TRUE(test::waitFor([&] { return !client->ptt().isTransmitting(); }));
}

TEST_F(DesktopAppTest, WithoutAPortalTheSettingSaysWhyAndTheChosenKeyTogglesInTheWindow)
{
    start("myCall = LU1ABC\ncode = 4321", "[TXCTRL]\nglobal_ptt = 1\nkey_ptt = 1\nptt_key = F13\n");
    GlobalShortcutsPortal& shortcut = client->feature<DesktopFeature>().globalKey();
    ASSERT_TRUE(test::waitFor([&] { return shortcut.state() == GlobalShortcutsPortal::State::Absent; }));
    EXPECT_EQ(pttKeys().globalKeyNote()->text(), client->texts()("GLOBAL_PTT_ABSENT"));
    EXPECT_TRUE(pttKeys().globalKeyBox()->isChecked()) << "the choice stays for a desktop that offers it";

    // The key button takes the next key pressed, a foot switch's as any other.
    PttKeyButton* button = pttKeys().keyButton();
    EXPECT_EQ(button->text(), QStringLiteral("F13"));
    button->click();
    EXPECT_EQ(button->text(), client->texts()("PTT_KEY_PRESS"));
    QTest::keyPress(button, Qt::Key_Pause);
    EXPECT_EQ(button->text(), QStringLiteral("Pause"));
    EXPECT_EQ(client->feature<SettingsFeature>().draft().pttKey, QStringLiteral("Pause"));

    connectInRoom(QStringLiteral("TEST"));
    QWindow* window = client->window().windowHandle();
    QTest::keyRelease(window, Qt::Key_Control);
    EXPECT_FALSE(client->ptt().isTransmitting()) << "the Control key is not the chosen key";
    QTest::keyRelease(window, Qt::Key_F13);
    EXPECT_TRUE(client->ptt().isTransmitting());
    QTest::keyRelease(window, Qt::Key_F13);
    EXPECT_FALSE(client->ptt().isTransmitting());
}
