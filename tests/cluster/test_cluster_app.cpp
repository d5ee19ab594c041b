// SPDX-License-Identifier: GPL-3.0-or-later
// Test environment: no-keyring
// The Corvane tab in the whole client against a local network: the tabs start and stop the spot
// poller, and a spot is published only while connected.
#include "app/ui/AppContext.h"
#include "cluster/ui/ClusterFeature.h"
#include "shell/MainPage.h"
#include "shell/MainWindow.h"
#include "audio/FileAudioDevice.h"
#include "cluster/ClusterFeed.h"
#include "cluster/ui/ClusterPage.h"
#include "cluster/ui/SpotDialog.h"
#include "config/KeychainSecretStore.h"
#include "link/LinkController.h"
#include "support/Widgets.h"
#include "support/LocalNetwork.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"
#include "support/TempHome.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace quokka;
using namespace std::chrono_literals;

namespace {

// Runs the whole client on a temporary home and a local network, and checks how tabs and buttons
// drive the spot feed and the publishing. SetUp scripts one spot and writes the configuration,
// then builds and starts the client. The tests select tabs or click buttons, wait for the answers
// that arrive later, and read the result from the feed, the page, the scripted dialogs and the
// posts the local service recorded.
class ClusterAppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        network.net().corvane().setSpots({{"LU1AAA", "Net tonight", "01/05/2024", "TG 91", "DMR",
                                           "2024-05-01T18:30:00.123Z"}});
        home.writeConfig(network.configFor("myCall = lu1abc\ncode = 4321"));
        LinkTimings timings;
        timings.loginDelay = 50ms;
        client = std::make_unique<AppContext>(AppPaths(home.path(), home.path()), dialogs,
                                              std::make_unique<KeychainSecretStore>(), timings);
        client->setQuitHandler([](int) {});
        ASSERT_EQ(client->start(), 0);
    }

    ClusterFeed& feed() { return client->feature<ClusterFeature>().feed(); }

    test::FileAudioDevice audio; // before the client: PortAudio must see the test's ALSA set-up
    test::LocalNetwork network{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    test::TempHome home;
    test::ScriptedDialogs dialogs;
    // Declared last so that it is destroyed first: it works with the dialogs, the home and the
    // network above, which must outlive it.
    std::unique_ptr<AppContext> client;
};

} // namespace

TEST_F(ClusterAppTest, TheSpotsArePolledWhileTheCorvaneOrAfterItTheMonitorTabIsShown)
{
    MainWindow& window = client->window();
    EXPECT_FALSE(feed().isPolling()) << "not before the tab is opened";

    window.selectTab(MainWindow::TabCorvane);
    ASSERT_TRUE(test::waitFor([&] { return feed().activeSpots().size() == 1; }));
    // Redraws by hand, because new spots in the feed reach the list only at a redraw.
    client->feature<ClusterFeature>().page().redrawSpots();
    ASSERT_EQ(client->feature<ClusterFeature>().page().logCluster()->topLevelItemCount(), 1);
    EXPECT_EQ(client->feature<ClusterFeature>().page().logCluster()->topLevelItem(0)->text(1), "Net tonight");

    window.selectTab(MainWindow::TabMonitor);
    EXPECT_TRUE(feed().isPolling());
    EXPECT_EQ(feed().activeSpots().size(), 1);

    // Leaving for another tab takes effect within the call, so the next two checks need no wait.
    window.selectTab(MainWindow::TabLogbook);
    EXPECT_FALSE(feed().isPolling());
    EXPECT_TRUE(feed().activeSpots().isEmpty());
    window.selectTab(MainWindow::TabMonitor);
    EXPECT_FALSE(feed().isPolling()) << "the Monitor tab keeps a poller, it starts none";

    window.selectTab(MainWindow::TabCorvane);
    EXPECT_TRUE(test::waitFor([&] { return feed().activeSpots().size() == 1; }));
}

TEST_F(ClusterAppTest, ASpotIsPublishedOnlyWhileConnected)
{
    int windows = 0;
    // Takes the place of the user at the spot window. Hour and minute are left alone, which is why
    // the posted time below is 00:00.
    client->feature<ClusterFeature>().page().setDialogRunner([&](SpotDialog& window) {
        ++windows;
        EXPECT_EQ(window.stationEdit()->text(), "LU1ABC");
        EXPECT_EQ(window.datePicker()->date(), QDate::currentDate());
        window.platformEdit()->setText("DMR");
        window.roomEdit()->setText("tg 91");
        window.commentsEdit()->setPlainText("Net tonight");
        window.acceptButton()->click();
    });
    client->window().selectTab(MainWindow::TabCorvane);
    client->feature<ClusterFeature>().page().publishButton()->click();
    EXPECT_EQ(windows, 0) << "disconnected";

    QComboBox* rooms = test::named<QComboBox>(client->mainPage(), "combo_sala");
    // The rooms are filled in after the start, so the test waits for TEST before selecting it.
    ASSERT_TRUE(test::waitFor([&] { return rooms->findText("TEST") >= 0; }));
    rooms->setCurrentIndex(rooms->findText("TEST"));
    test::named<QPushButton>(client->mainPage(), "connectButton")->click();
    ASSERT_TRUE(client->link().isLinkConnected());

    // The Yes to the confirmation question has to be in place before the click, since the question
    // is asked during it.
    dialogs.answers = {true};
    client->feature<ClusterFeature>().page().publishButton()->click();
    ASSERT_EQ(windows, 1);
    // The box comes only after the service has answered, so the post is already recorded when it
    // is read below.
    ASSERT_TRUE(test::waitFor([&] {
        return std::any_of(dialogs.shown.begin(), dialogs.shown.end(),
                           [](const auto& shown) { return shown.title == "Enviado"; }); // Spanish by default
    }));
    const std::vector<testnet::CorvanePost> posts = network.net().corvane().posts();
    ASSERT_EQ(posts.size(), 1u);
    // The form is URL-encoded: slashes become %2F, the colon %3A and spaces a plus. The room typed
    // as "tg 91" is sent in upper case, as TG+91.
    EXPECT_EQ(posts[0].body, "date=" + QDate::currentDate().toString("dd/MM/yyyy").toLatin1().replace("/", "%2F") +
                                 "&time=00%3A00&lugar=TG+91&tipo_lugar=DMR&actividad=Net+tonight&callsign=LU1ABC");
}
