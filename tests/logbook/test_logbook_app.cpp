// SPDX-License-Identifier: GPL-3.0-or-later
// Test environment: no-keyring
// The logbook in the whole client against a local network: the quick adds from the station panel
// and from the transmission log's menu take the station's whole name from the lookup.
#include "app/ui/AppContext.h"
#include "audio/FileAudioDevice.h"
#include "config/KeychainSecretStore.h"
#include "logbook/ui/LogbookFeature.h"
#include "logbook/ui/LogbookPage.h"
#include "logbook/ui/QsoDialog.h"
#include "shell/MainPage.h"
#include "station/StationLookup.h"
#include "station/ui/StationFeature.h"
#include "support/LocalNetwork.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"
#include "support/TempHome.h"

#include <QFileInfo>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace quokka;
using namespace std::chrono_literals;

namespace {

class LogbookAppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        home.writeConfig(network.configFor("myCall = LU1ABC\ncode = 4321"));
        LinkTimings timings;
        timings.loginDelay = 50ms;
        client = std::make_unique<AppContext>(AppPaths(home.path(), home.path()), dialogs,
                                              std::make_unique<KeychainSecretStore>(), timings);
        client->setQuitHandler([](int) {});
        ASSERT_EQ(client->start(), 0);
    }

    test::FileAudioDevice audio; // before the client: PortAudio must see the test's ALSA set-up
    test::LocalNetwork network{::testing::UnitTest::GetInstance()->current_test_info()->name(),
                               [](testnet::TestNetworkConfig& config) {
                                   config.radioIdUsers.push_back({.id = 7220001, .call = QStringLiteral("LU5XYZ"),
                                                                  .firstName = QStringLiteral("María José"),
                                                                  .lastName = QStringLiteral("Pérez Gómez"),
                                                                  .country = QStringLiteral("Argentina")});
                               }};
    test::TempHome home;
    test::ScriptedDialogs dialogs;
    std::unique_ptr<AppContext> client;
};

} // namespace

TEST_F(LogbookAppTest, QuickAddsTakeTheStationsWholeName)
{
    StationFeature& station = client->feature<StationFeature>();
    LogbookFeature& logbook = client->feature<LogbookFeature>();
    // The user file is fetched at the first start; the station is looked up once it is there.
    ASSERT_TRUE(test::waitFor(
        [&] { return !station.lookup().isDownloading() && QFileInfo::exists(home.file(QStringLiteral("DATABASE/user.csv"))); }, 20000));
    station.lookUp(QStringLiteral("LU5XYZ"));
    ASSERT_TRUE(test::waitFor([&] { return station.lookup().radioIdEntry(QStringLiteral("LU5XYZ")).has_value(); }));
    ASSERT_EQ(station.lookup().radioIdEntry(QStringLiteral("LU5XYZ"))->id, QStringLiteral("7220001"));

    QStringList names;
    logbook.page().setDialogRunner([&](QsoDialog& dialog) { names << dialog.nameEdit()->text(); });
    emit client->mainPage().callClicked(QStringLiteral("LU5XYZ")); // the station panel's callsign
    logbook.quickAdd(QStringLiteral("LU5XYZ"));                     // the transmission log's menu
    EXPECT_EQ(names, (QStringList{"María José Pérez Gómez", "María José Pérez Gómez"}));
}
