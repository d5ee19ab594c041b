// SPDX-License-Identifier: GPL-3.0-or-later
// Test environment: keyring
// The client as it starts, in a private D-Bus session with a real credential store.
#include "base/UiQueue.h"
#include "app/ui/AppContext.h"
#include "settings/ui/SettingsFeature.h"
#include "shell/ClickableLabel.h"
#include "shell/MainPage.h"
#include "shell/MainWindow.h"
#include "shell/Toast.h"
#include "config/KeychainSecretStore.h"
#include "settings/ui/AprsSettingsPage.h"
#include "settings/ui/GeneralPage.h"
#include "settings/ui/RxControlPage.h"
#include "settings/ui/SettingsPage.h"
#include "support/Widgets.h"
#include "support/LocalNetwork.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"
#include "support/TempHome.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace quokka;

namespace {

// Runs the complete client against a local network and a temporary home, and checks what the
// operator and the config file end up with. Each test first writes config.ini, then calls
// startClient(), and from there works through the real settings widgets and save(). Results are
// read from four places: the client's settings in memory, the file on disk, the window with its
// tabs and toast, and the boxes recorded in dialogs.shown. The client is a local of the test, so
// it is destroyed before the fixture's dialogs, home and network that it works with.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override { test::ensureApplication(); }

    // Write the config before calling this, as the client starts on whatever the home holds. A
    // failed start is recorded with EXPECT because ASSERT cannot be used in a function that
    // returns a value, so the test carries on.
    std::unique_ptr<AppContext> startClient()
    {
        auto context = std::make_unique<AppContext>(AppPaths(home.path(), home.path()), dialogs,
                                                    std::make_unique<KeychainSecretStore>());
        EXPECT_EQ(context->start(), 0);
        return context;
    }

    // Captions come in tab order, so comparing the lists checks the number and order of the tabs
    // too.
    static QStringList tabCaptions(const MainWindow& window)
    {
        QStringList captions;
        for (int i = 0; i < window.tabs()->count(); ++i)
            captions << window.tabs()->tabText(i);
        return captions;
    }

    test::LocalNetwork network{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    test::TempHome home;
    test::ScriptedDialogs dialogs;
};

} // namespace

TEST_F(AppTest, DefaultsOpenTheWindowWithItsEightTabs)
{
    // No callsign or language is set in this test, so the NOCALL and the Spanish captions below
    // are the defaults.
    home.writeConfig(network.servicesSection());
    auto client = startClient();
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(client->settings().callsign, QStringLiteral("NOCALL"));
    EXPECT_EQ(client->window().windowTitle(), QStringLiteral("Cliente QUOKKA  Version 0.12") + client->texts()("AUTOR"));
    EXPECT_EQ(tabCaptions(client->window()),
              (QStringList{"Principal", "Monitor", "Registro", "Corvane", "Alarmas", "APRS", "Configuración", "Acerca"}));
    EXPECT_EQ(client->window().minimumSize(), client->window().maximumSize()) << "not resizable";
    // The own station is looked up and shown at start-up.
    EXPECT_TRUE(test::waitFor([&] { return test::named<ClickableLabel>(client->mainPage(), "current_call")->text() == QStringLiteral("NOCALL"); }));
}

TEST_F(AppTest, TheLanguageSettingChoosesTheTabCaptions)
{
    // Lower-case "english" is accepted, but "Portugues" without its accent is not taken as
    // Portuguese and gives English. A name that is not recognised thus differs from a missing
    // setting, which gives Spanish.
    const QList<QPair<QByteArray, QStringList>> cases = {
        {"English", {"Main", "Monitor", "Logbook", "Corvane", "Alarms", "APRS", "Settings", "About"}},
        {"english", {"Main", "Monitor", "Logbook", "Corvane", "Alarms", "APRS", "Settings", "About"}},
        {"Português", {"Principal", "Monitor", "Registro", "Corvane", "Alarme", "APRS", "Configuração", "Sobre"}},
        {"Portugues", {"Main", "Monitor", "Logbook", "Corvane", "Alarms", "APRS", "Settings", "About"}},
    };
    for (const auto& [language, captions] : cases) {
        SCOPED_TRACE(language.toStdString());
        // Each pass overwrites the same config file; the previous client has already gone out of
        // scope by then.
        home.writeConfig(network.configFor("language = " + language));
        auto client = startClient();
        EXPECT_EQ(tabCaptions(client->window()), captions);
    }
}

TEST_F(AppTest, AMissingSerialPortIsReportedAndTheWindowStillOpens)
{
    // Serial CTS needs a port, and this device path does not exist. start() must still return 0,
    // with the failure shown in exactly one box.
    home.writeConfig(network.configFor({}, "[RXCTRL]\nrxCtrl = Serial CTS\nportcom = /dev/ttyNOPE9\n"));
    auto client = startClient();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("Error"));
    EXPECT_TRUE(dialogs.shown[0].text.contains(QStringLiteral("/dev/ttyNOPE9")));
    EXPECT_TRUE(client->window().isVisible());
}

TEST_F(AppTest, AFailedCheckLeavesEverythingAsItWas)
{
    // The leading comment line makes the later whole-file comparison sensitive to any rewrite, not
    // just to changed values.
    const QByteArray original = "; operator's notes\n" + network.configFor("myCall = LU1ABC");
    home.writeConfig(original);
    auto client = startClient();
    // This edit is valid by itself. The next one picks Serial CD with no port configured, which
    // fails the check, so the new callsign must not be applied or written either.
    client->feature<SettingsFeature>().page().general()->ownCallsignEdit()->setText(QStringLiteral("LU9XYZ"));
    QComboBox* rxCtrl = client->feature<SettingsFeature>().page().rxControl()->rxControlChooser();
    rxCtrl->setCurrentIndex(rxCtrl->findText(QStringLiteral("Serial CD")));

    client->feature<SettingsFeature>().save();

    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text, client->texts()("RXCTRL_NOT_COMPORT"));
    EXPECT_EQ(home.readConfig(), original);
    EXPECT_EQ(client->settings().callsign, QStringLiteral("LU1ABC"));
}

TEST_F(AppTest, SaveWritesReappliesAndReturnsToTheMainTab)
{
    // The wine key and the CUSTOM section must come through the save unchanged, while the code
    // must leave the file for the credential store.
    home.writeConfig(network.configFor("myCall = LU1ABC\nwine = 1\ncode = 4321", "[CUSTOM]\nkeep = me\n"));
    auto client = startClient();
    EXPECT_EQ(client->settings().accessCode, QStringLiteral("4321")) << "an old file's code is still used";
    // Starting from the Settings tab is what gives the later check for the Main tab its meaning.
    client->window().selectTab(MainWindow::TabSettings);
    SettingsPage& page = client->feature<SettingsFeature>().page();
    // A fresh home downloads the station file at start-up and says so in a notice of its own, which
    // would replace the one looked at here: let it come first.
    ASSERT_TRUE(test::waitFor([&] { return page.general()->updateIdsButton()->isEnabled(); }));
    // Typed in lower case on purpose: both the file and the settings in memory must hold LU2DEF.
    page.general()->ownCallsignEdit()->setText(QStringLiteral("lu2def"));
    QComboBox* location = page.general()->locationChooser();
    // The changed location is what brings up the restart notice checked below.
    location->setCurrentIndex(location->findText(QStringLiteral("International")));

    client->feature<SettingsFeature>().save();

    EXPECT_TRUE(dialogs.shown.isEmpty());
    // This is a copy taken straight after save(), when the code may still be in the file. The
    // checks on the code therefore read the file again.
    const QByteArray saved = home.readConfig();
    EXPECT_TRUE(saved.contains("myCall = LU2DEF\n"));
    EXPECT_TRUE(saved.contains("location = International\n"));
    EXPECT_TRUE(saved.contains("wine = 1\n"));
    EXPECT_TRUE(saved.contains("[CUSTOM]\nkeep = me\n"));
    // The store answers on its own thread; the code leaves the file once the store has it.
    ASSERT_TRUE(test::waitFor([&] { return !home.readConfig().contains("code"); })) << "the code moved to the credential store";
    // Looks for the value itself, in case it stayed in the file under another key.
    EXPECT_FALSE(home.readConfig().contains("4321"));

    EXPECT_EQ(client->settings().callsign, QStringLiteral("LU2DEF"));
    EXPECT_EQ(client->settings().accessCode, QStringLiteral("4321")) << "read back from the store";
    EXPECT_EQ(client->window().tabs()->currentIndex(), MainWindow::TabMain);
    // ASSERT stops the test here because the next line dereferences the current toast.
    ASSERT_NE(client->toast().current(), nullptr) << "a new location asks for a restart";
    EXPECT_EQ(client->toast().current()->findChild<QLabel*>()->text(), client->texts()("POPUP_SETTING_RESET"));
    EXPECT_TRUE(test::waitFor([&] { return test::named<ClickableLabel>(client->mainPage(), "current_call")->text() == QStringLiteral("LU2DEF"); }))
        << "the own station is looked up again after a save";
}

TEST_F(AppTest, SavingTheSameSettingsAsksForNoRestart)
{
    home.writeConfig(network.configFor({}));
    auto client = startClient();
    // Nothing was edited, so the location is the same before and after the save.
    client->feature<SettingsFeature>().save();
    // Another notice (the station file arriving) may be up; the restart notice must not be.
    const QWidget* toast = client->toast().current();
    // Having no toast at all passes too, since then no restart was asked for.
    if (toast) {
        EXPECT_NE(toast->findChild<QLabel*>()->text(), client->texts()("POPUP_SETTING_RESET"));
    }
}
