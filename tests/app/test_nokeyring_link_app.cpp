// SPDX-License-Identifier: GPL-3.0-or-later
// The whole client in one process against a local network: Connect, what goes on the wire, a
// station heard, a refused login. Sound goes to ALSA's file device.
#include "app/LinkAppFixture.h"
#include "app/ui/AppContext.h"
#include "app/ui/MainPage.h"
#include "app/ui/MainWindow.h"
#include "app/ui/TransmitBar.h"
#include "link/LinkController.h"
#include "monitor/ui/TransmissionLogView.h"
#include "support/QtApp.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace quokka;
using namespace std::chrono_literals;

using LinkAppTest = test::LinkAppFixture;

// Exercises a whole client against a local test master, reaching the widgets through the main page
// and the transmit bar, and compares them with the datagrams the master received. The tests cover
// a full session, a station heard, a refused login and a click on Connect without a room. Each
// calls start() first or right after preparing the master, and waits for network effects before
// checking them.
TEST_F(LinkAppTest, ConnectLogsInFollowsTheRoomAndDisconnects)
{
    start();
    pickRoom(QStringLiteral("TEST"));
    client->mainPage().connectButton()->click();

    // Checked straight after the click with no wait, so the client has to switch to its connected
    // look without waiting for the master's answer.
    EXPECT_FALSE(client->window().tabs()->isTabEnabled(MainWindow::TabSettings));
    EXPECT_EQ(client->mainPage().connectButton()->text(), client->texts()("BTN_DISCONNECT"));
    EXPECT_TRUE(client->transmitBar().transmitButton()->isEnabled());

    ASSERT_TRUE(masterGot("LOGIN"));
    EXPECT_EQ(lastFrom("LOGIN"), QByteArray("LOGIN  LU1ABC    4321"));
    ASSERT_TRUE(masterGot("INFO")) << "every ACK is answered with an INFO";
    EXPECT_EQ(lastFrom("INFO"), QByteArray("INFO  LU1ABC             WINDOWS 0.12"));
    ASSERT_TRUE(masterGot("PONG"));
    EXPECT_EQ(lastFrom("PONG"), QByteArray("PONG  LU1ABC    TEST"));

    // A room change while connected is announced at once.
    const std::size_t pongs = fromClient("PONG").size();
    // The count taken above keeps PONGs that named the old room from satisfying the next wait.
    pickRoom(QStringLiteral("ARGENTINA"));
    ASSERT_TRUE(masterGot("PONG", pongs + 1));
    // No space separates call and room here: the room field is eight wide, TEST fills it with four
    // leading spaces, and the nine letters of ARGENTINA overrun it uncut.
    EXPECT_EQ(lastFrom("PONG"), QByteArray("PONG  LU1ABCARGENTINA"));

    client->mainPage().connectButton()->click();
    ASSERT_TRUE(masterGot("LOGOUT"));
    EXPECT_TRUE(client->window().tabs()->isTabEnabled(MainWindow::TabSettings));
    EXPECT_EQ(client->mainPage().connectButton()->text(), client->texts()("BTN_CONNECT"));
    EXPECT_FALSE(client->transmitBar().transmitButton()->isEnabled());
}

// Waits for a PONG before the bot talks, so the client has already named its room to the master by
// then. The button is checked before the log because its text goes back to the own call after the
// hold.
TEST_F(LinkAppTest, AStationHeardShowsOnTheButtonAndInTheLog)
{
    start();
    pickRoom(QStringLiteral("TEST"));
    client->mainPage().connectButton()->click();
    ASSERT_TRUE(masterGot("PONG"));
    ASSERT_TRUE(network.net().botTalk(0, 600ms));

    EXPECT_TRUE(test::waitFor([&] {
        return client->transmitBar().transmitButton()->text() == QStringLiteral("EA1BOT \u2192 TEST");
    })) << client->transmitBar().transmitButton()->text().toStdString();
    EXPECT_FALSE(client->transmitBar().transmitButton()->isEnabled()) << "no push-to-talk while receiving";

    ASSERT_TRUE(test::waitFor([&] { return client->mainPage().logList()->topLevelItemCount() == 1; }));
    // Column 1 holds the call padded with spaces to ten characters, so a comparison with the bare
    // call would fail.
    EXPECT_EQ(client->mainPage().logList()->topLevelItem(0)->text(1), QStringLiteral("EA1BOT    "));
    // Back to idle once the hold after the last frame has run out.
    EXPECT_TRUE(test::waitFor([&] { return client->transmitBar().transmitButton()->text() == QStringLiteral("LU1ABC"); }));
    EXPECT_TRUE(client->transmitBar().transmitButton()->isEnabled());
}

// The refusal is prepared before the client connects. The dialog is awaited because it depends on
// the master's answer; only then are the hidden window and the quit status of 0 checked.
TEST_F(LinkAppTest, ARefusedLoginIsExplainedAndClosesTheClient)
{
    network.master().setLoginResponse(testnet::LoginResponse::refuse(3));
    start();
    pickRoom(QStringLiteral("TEST"));
    client->mainPage().connectButton()->click();

    ASSERT_TRUE(test::waitFor([&] { return !dialogs.shown.isEmpty(); }));
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("Error"));
    EXPECT_EQ(dialogs.shown[0].text,
              client->texts()("BANEADO_TXT") + QLatin1Char('\n') + client->texts()("REFU_TEXT") +
                  client->texts()("REFU_STR_UPGRADE"));
    EXPECT_FALSE(client->window().isVisible());
    EXPECT_EQ(quitStatus, 0) << "closed as by its close box";
}

TEST_F(LinkAppTest, ConnectingWithoutARoomSendsNothing)
{
    start();
    // Clears the choice, since -1 means that no entry is current.
    client->mainPage().combo_sala()->setCurrentIndex(-1);
    // Forgets earlier traffic so that only datagrams sent after the click can fail the test.
    network.master().clearReceived();
    client->mainPage().connectButton()->click();

    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text, client->texts()("ROOM_SELE"));
    // Gives a wrongly sent datagram 300 ms to reach the master; an immediate check could pass too
    // early.
    test::processEventsFor(300);
    for (const char* kind : {"LOGIN", "PONG", "LOGOUT"})
        EXPECT_TRUE(fromClient(kind).empty()) << kind;
    EXPECT_EQ(client->mainPage().connectButton()->text(), client->texts()("BTN_CONNECT"));
}
