// SPDX-License-Identifier: GPL-3.0-or-later
// The whole client in one process against a local network: Connect, what goes on the wire, a
// station heard, a refused login. Sound goes to ALSA's file device.
#include "app/ui/AppContext.h"
#include "app/ui/MainPage.h"
#include "app/ui/MainWindow.h"
#include "app/ui/TransmitBar.h"
#include "audio/FileAudioDevice.h"
#include "config/KeychainSecretStore.h"
#include "link/LinkController.h"
#include "monitor/ui/TransmissionLogView.h"
#include "support/LocalNetwork.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"
#include "support/TempHome.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace quokka;
using namespace std::chrono_literals;

namespace {

LinkTimings quickTimings()
{
    LinkTimings timings;
    timings.loginDelay = 50ms;
    return timings;
}

class LinkAppTest : public ::testing::Test {
protected:
    void start(const QByteArray& defaults = "myCall = LU1ABC\ncode = 4321")
    {
        home.writeConfig(network.configFor(defaults));
        client = std::make_unique<AppContext>(AppPaths(home.path(), home.path()), dialogs,
                                              std::make_unique<KeychainSecretStore>(), quickTimings());
        client->setQuitHandler([this](int status) { quitStatus = status; });
        ASSERT_EQ(client->start(), 0);
        // The room directory arrives asynchronously; the room box fills when it does.
        ASSERT_TRUE(test::waitFor([&] { return client->mainPage().combo_sala()->count() > 0; }));
    }

    // The client's datagrams of one kind; the bot talks to the same master. LOGOUT carries no
    // callsign, but the bot never sends one.
    std::vector<QByteArray> fromClient(const char* prefix)
    {
        std::vector<QByteArray> found;
        for (const auto& datagram : network.master().received().all()) {
            if (datagram.startsWith(prefix) && (datagram.data.contains("LU1ABC") || datagram.startsWith("LOGOUT")))
                found.push_back(datagram.data);
        }
        return found;
    }

    bool masterGot(const char* prefix, std::size_t atLeast = 1)
    {
        return test::waitFor([&] { return fromClient(prefix).size() >= atLeast; });
    }

    QByteArray lastFrom(const char* prefix)
    {
        const std::vector<QByteArray> found = fromClient(prefix);
        return found.empty() ? QByteArray() : found.back();
    }

    void pickRoom(const QString& room)
    {
        QComboBox* box = client->mainPage().combo_sala();
        const int index = box->findText(room);
        ASSERT_GE(index, 0) << room.toStdString();
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    test::FileAudioDevice audio; // before the client: PortAudio must see the test's ALSA set-up
    test::LocalNetwork network{::testing::UnitTest::GetInstance()->current_test_info()->name(),
                               [](testnet::TestNetworkConfig& config) {
                                   config.masters[0].pingInterval = 300ms;
                                   config.bots.push_back({.call = "EA1BOT", .dmrId = 2140001, .room = "TEST",
                                                          .firstTalk = 3600s});
                               }};
    test::TempHome home;
    test::ScriptedDialogs dialogs;
    std::unique_ptr<AppContext> client;
    std::optional<int> quitStatus;
};

} // namespace

TEST_F(LinkAppTest, ConnectLogsInFollowsTheRoomAndDisconnects)
{
    start();
    pickRoom(QStringLiteral("TEST"));
    client->mainPage().connectButton()->click();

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
    pickRoom(QStringLiteral("ARGENTINA"));
    ASSERT_TRUE(masterGot("PONG", pongs + 1));
    EXPECT_EQ(lastFrom("PONG"), QByteArray("PONG  LU1ABCARGENTINA"));

    client->mainPage().connectButton()->click();
    ASSERT_TRUE(masterGot("LOGOUT"));
    EXPECT_TRUE(client->window().tabs()->isTabEnabled(MainWindow::TabSettings));
    EXPECT_EQ(client->mainPage().connectButton()->text(), client->texts()("BTN_CONNECT"));
    EXPECT_FALSE(client->transmitBar().transmitButton()->isEnabled());
}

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
    EXPECT_EQ(client->mainPage().logList()->topLevelItem(0)->text(1), QStringLiteral("EA1BOT    "));
    // Back to idle once the hold after the last frame has run out.
    EXPECT_TRUE(test::waitFor([&] { return client->transmitBar().transmitButton()->text() == QStringLiteral("LU1ABC"); }));
    EXPECT_TRUE(client->transmitBar().transmitButton()->isEnabled());
}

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
    client->mainPage().combo_sala()->setCurrentIndex(-1);
    network.master().clearReceived();
    client->mainPage().connectButton()->click();

    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text, client->texts()("ROOM_SELE"));
    test::processEventsFor(300);
    for (const char* kind : {"LOGIN", "PONG", "LOGOUT"})
        EXPECT_TRUE(fromClient(kind).empty()) << kind;
    EXPECT_EQ(client->mainPage().connectButton()->text(), client->texts()("BTN_CONNECT"));
}
