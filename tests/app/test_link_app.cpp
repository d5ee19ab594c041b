// SPDX-License-Identifier: GPL-3.0-or-later
// Test environment: no-keyring
// The whole client in one process against a local network: Connect, what goes on the wire, a
// station heard, a refused login. Sound goes to ALSA's file device.
#include "app/LinkAppFixture.h"
#include "app/ui/AppContext.h"
#include "settings/ui/SettingsFeature.h"
#include "shell/ClickableLabel.h"
#include "shell/MainPage.h"
#include "shell/MainWindow.h"
#include "shell/TransmitBar.h"
#include "link/LinkController.h"
#include "monitor/ui/RoomTimelineView.h"
#include "monitor/ui/TransmissionLogView.h"
#include "settings/ui/RxControlPage.h"
#include "settings/ui/SettingsPage.h"
#include "settings/ui/TxControlPage.h"
#include "support/Widgets.h"
#include "support/QtApp.h"
#include "support/ScriptedSerialLine.h"

#include <QComboBox>
#include <QSpinBox>
#include <QDesktopServices>
#include <QLabel>
#include <QTest>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace quokka;
using namespace std::chrono_literals;

using LinkAppTest = test::LinkAppFixture;

// Runs a complete client and a local test master in one process and checks both ends of the link:
// what the widgets show and which datagrams the master received. A test calls start(), picks a
// room and clicks Connect, or lets connectInRoom() do the last two; whatever must be in place
// beforehand, such as the serial factory or a refusal, is set before start(). Network effects
// arrive later, so tests wait with masterGot() or waitFor() before comparing, while effects of the
// click itself are checked at once.
TEST_F(LinkAppTest, ConnectLogsInFollowsTheRoomAndDisconnects)
{
    start();
    pickRoom(QStringLiteral("TEST"));
    connectButton()->click();

    // Nothing is waited for between the click and these checks, so tab, caption and transmit
    // button must change within the click, before the test looks for any LOGIN.
    EXPECT_FALSE(client->window().tabs()->isTabEnabled(MainWindow::TabSettings));
    EXPECT_EQ(connectButton()->text(), client->texts()("BTN_DISCONNECT"));
    EXPECT_TRUE(client->transmitBar().transmitButton()->isEnabled());

    ASSERT_TRUE(masterGot("LOGIN"));
    EXPECT_EQ(lastFrom("LOGIN"), QByteArray("LOGIN  LU1ABC    4321"));
    ASSERT_TRUE(masterGot("INFO")) << "every ACK is answered with an INFO";
    EXPECT_EQ(lastFrom("INFO"), QByteArray("INFO  LU1ABC             WINDOWS 0.12"));
    ASSERT_TRUE(masterGot("PONG"));
    EXPECT_EQ(lastFrom("PONG"), QByteArray("PONG  LU1ABC    TEST"));

    // A room change while connected is announced at once.
    const std::size_t pongs = fromClient("PONG").size();
    // The PONGs are counted before the room changes, so those already received cannot satisfy the
    // wait below.
    pickRoom(QStringLiteral("ARGENTINA"));
    ASSERT_TRUE(masterGot("PONG", pongs + 1));
    // The room is right-aligned in eight columns: TEST above got four spaces in front, while
    // ARGENTINA, with nine letters, follows the call directly and is not cut.
    EXPECT_EQ(lastFrom("PONG"), QByteArray("PONG  LU1ABCARGENTINA"));

    connectButton()->click();
    ASSERT_TRUE(masterGot("LOGOUT"));
    EXPECT_TRUE(client->window().tabs()->isTabEnabled(MainWindow::TabSettings));
    EXPECT_EQ(connectButton()->text(), client->texts()("BTN_CONNECT"));
    EXPECT_FALSE(client->transmitBar().transmitButton()->isEnabled());
}

// Follows one 600 ms transmission of bot 0, EA1BOT, through the display. The button comes first
// because it names the station only until the hold runs out; the log row and the timeline span are
// still there afterwards.
TEST_F(LinkAppTest, AStationHeardShowsOnTheButtonAndInTheLog)
{
    start();
    connectInRoom(QStringLiteral("TEST"));
    ASSERT_TRUE(network.net().botTalk(0, 600ms));

    EXPECT_TRUE(test::waitFor([&] {
        return client->transmitBar().transmitButton()->text() == QStringLiteral("EA1BOT \u2192 TEST");
    })) << client->transmitBar().transmitButton()->text().toStdString();
    EXPECT_FALSE(client->transmitBar().transmitButton()->isEnabled()) << "no push-to-talk while receiving";

    ASSERT_TRUE(test::waitFor([&] { return client->transmissionLog().topLevelItemCount() == 1; }));
    // The log column pads the call to ten characters, here six letters and four spaces; the
    // timeline below holds the bare call.
    EXPECT_EQ(client->transmissionLog().topLevelItem(0)->text(1), QStringLiteral("EA1BOT    "));
    auto* timeline = test::named<RoomTimelineView>(client->mainPage(), "room_timeline");
    EXPECT_EQ(timeline->room(), QStringLiteral("TEST"));
    ASSERT_EQ(timeline->shownSpans().size(), 1u);
    EXPECT_EQ(timeline->shownSpans().front().call, QStringLiteral("EA1BOT"));
    // How it came through stays with its row, and the status bar shows the link's mark.
    EXPECT_TRUE(client->transmissionLog().topLevelItem(0)->toolTip(0).contains(QStringLiteral("jitter ")))
        << client->transmissionLog().topLevelItem(0)->toolTip(0).toStdString();
    auto* mark = test::named<QLabel>(client->window(), "linkQuality");
    // isVisibleTo() asks whether the mark would show whenever its window does, so the result does
    // not depend on the window itself being on screen.
    EXPECT_TRUE(test::waitFor([&] { return mark->isVisibleTo(&client->window()); }));
    EXPECT_TRUE(mark->toolTip().contains(QStringLiteral(" ms"))) << mark->toolTip().toStdString();
    // Back to idle once the hold after the last frame has run out.
    EXPECT_TRUE(test::waitFor([&] { return client->transmitBar().transmitButton()->text() == QStringLiteral("LU1ABC"); }));
    EXPECT_TRUE(client->transmitBar().transmitButton()->isEnabled());
}

// Starts with RTS as the keying line, moves to DTR and a shorter pause through the settings pages,
// then proves the first with a real reception and the second with the hold time that
// changeStatus() returns.
TEST_F(LinkAppTest, ASavedKeyingLineAndItsPauseApplyWithoutARestart)
{
    // Non-owning pointers: the client receives each line as a unique_ptr, so they are good only
    // while it keeps the port. One entry is added per open, which makes the size a count of opens.
    std::vector<test::ScriptedSerialLine*> lines;
    // Both serial hooks must be set before start(), since the port is already expected to be open
    // when start() returns.
    serial.discover = [] { return QStringList{QStringLiteral("/dev/ttyTEST")}; };
    serial.open = [&](const QString& name, QString*) -> std::unique_ptr<SerialLine> {
        auto line = std::make_unique<test::ScriptedSerialLine>(name);
        lines.push_back(line.get());
        return line;
    };
    start("myCall = LU1ABC\ncode = 4321",
          "[RXCTRL]\nvox_return = 5\n[TXCTRL]\ntxCtrl = Serial RTS\nportcom = /dev/ttyTEST\n");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FALSE(lines[0]->rts.load()) << "the keying line starts released";

    SettingsPage& page = client->feature<SettingsFeature>().page();
    page.txControl()->txControlChooser()->setCurrentText(QStringLiteral("Serial DTR"));
    page.rxControl()->voxReturnBox()->setValue(1);
    client->feature<SettingsFeature>().save();
    // A second open would have added an entry, so a size of 1 shows that the saved change reused
    // the open port.
    ASSERT_EQ(lines.size(), 1u) << "the same port stays open";
    test::ScriptedSerialLine& line = *lines[0];
    EXPECT_FALSE(line.dtr.load()) << "the new keying line is released";

    // The network heard keys the radio through DTR now; RTS is left alone. (Connecting lowers the
    // line, and the pause after it is waited out first.)
    pickRoom(QStringLiteral("TEST"));
    connectButton()->click();
    ASSERT_TRUE(masterGot("PONG"));
    // 200 ms is twice the 100 ms pause saved above, which leaves room for it to run out before the
    // bot talks.
    test::processEventsFor(200);
    ASSERT_TRUE(network.net().botTalk(0, 300ms));
    EXPECT_TRUE(test::waitFor([&] { return line.dtr.load(); }));
    EXPECT_TRUE(test::waitFor([&] { return !line.dtr.load(); }));
    EXPECT_FALSE(line.rts.load());

    // Lowering the line now holds it for the saved pause (asked for once the pause of the last
    // lowering is surely over).
    const ActivityChange idle = client->activity().changeStatus(ActivityStatus::Idle, steadyNowMs() + 10'000);
    EXPECT_EQ(idle.txLine, TxLineAction::Lower);
    // The box value 1 gives 100 ms, so the 5 read at start-up is no longer in force.
    EXPECT_EQ(idle.holdMs, 100);
}

namespace {

// Stands in for the desktop's browser: counts the pages the client asks it to open.
class BrowserStandIn : public QObject {
    Q_OBJECT
public:
    // Qt finds the slot by the name "open" at run time, which is why the class needs Q_OBJECT and
    // this source includes its own moc output at the end.
    BrowserStandIn()
    {
        for (const char* scheme : {"http", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    // URL handlers are global to the process; taking them back here limits them to the scope that
    // holds this object.
    ~BrowserStandIn() override
    {
        for (const char* scheme : {"http", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    // One entry per request, in order, so a page opened twice shows as two entries.
    QList<QUrl> opened;

public slots:
    // The name must stay equal to the string passed to setUrlHandler(); the compiler does not
    // check that they match.
    void open(const QUrl& url) { opened << url; }
};

} // namespace

// Waits until the page shows EA1BOT as the current call before clicking, because the address
// opened is expected to end in that call.
TEST_F(LinkAppTest, ATalkerIsLookedUpAndItsPictureOpensTheQrzPageOnce)
{
    start();
    connectInRoom(QStringLiteral("TEST"));
    ASSERT_TRUE(network.net().botTalk(0, 300ms));
    ASSERT_TRUE(test::waitFor([&] { return test::named<ClickableLabel>(client->mainPage(), "current_call")->text() == QStringLiteral("EA1BOT"); }))
        << "the new talker is looked up and shown";

    // Must exist before the click, or the request would go to the desktop's own browser.
    BrowserStandIn browser;
    auto* picture = client->mainPage().findChild<QWidget*>(QStringLiteral("qrz_label"));
    ASSERT_TRUE(picture);
    QTest::mouseClick(picture, Qt::LeftButton);
    // Leaves time for a second request to arrive, so that the exact count of one means something.
    test::processEventsFor(100);
    ASSERT_EQ(browser.opened.size(), 1);
    EXPECT_TRUE(browser.opened.first().toString().endsWith(QStringLiteral("EA1BOT")))
        << browser.opened.first().toString().toStdString();
}

TEST_F(LinkAppTest, ARefusedLoginIsExplainedAndClosesTheClient)
{
    // Set before Connect is clicked, so the first LOGIN already meets the refusal. Reason 3 is the
    // one whose text ends with REFU_STR_UPGRADE.
    network.master().setLoginResponse(testnet::LoginResponse::refuse(3));
    start();
    pickRoom(QStringLiteral("TEST"));
    connectButton()->click();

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
    // Index -1 is a combo box with no entry chosen.
    test::named<QComboBox>(client->mainPage(), "combo_sala")->setCurrentIndex(-1);
    // Drops whatever the master received so far, so the check for silence below covers only what
    // follows the click.
    network.master().clearReceived();
    connectButton()->click();

    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text, client->texts()("ROOM_SELE"));
    // Something that must not happen cannot be waited for, so the test gives a stray datagram 300
    // ms to arrive before looking.
    test::processEventsFor(300);
    for (const char* kind : {"LOGIN", "PONG", "LOGOUT"})
        EXPECT_TRUE(fromClient(kind).empty()) << kind;
    EXPECT_EQ(connectButton()->text(), client->texts()("BTN_CONNECT"));
}

#include "test_link_app.moc"
