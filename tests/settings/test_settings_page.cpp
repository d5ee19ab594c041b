// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/Settings.h"
#include "config/lang/Texts.h"
#include "settings/ui/AprsSettingsPage.h"
#include "settings/ui/AutoStartPage.h"
#include "settings/ui/GeneralPage.h"
#include "settings/ui/RadioControlSettings.h"
#include "settings/ui/RxControlPage.h"
#include "settings/ui/SettingsPage.h"
#include "settings/ui/TxControlPage.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"
#include "audio/AudioDevices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace quokka;

namespace {

// Checks the settings page from the outside: each test fills a Settings object, builds a page from
// it, works the widgets as a user would and reads the result back. Data goes in through load() and
// comes out through valuesToStore(), which takes the current settings and returns the values to
// save. The fixture's settings member is shared by both steps, so a test has to change it before
// it builds the page that should show the change. Saving is also tested for its checks, with
// scripted dialogs recording the error boxes.
class SettingsPageTest : public ::testing::Test {
protected:
    // Qt widgets can't be created before the application object exists, so this has to run ahead
    // of the first makePage().
    void SetUp() override { test::ensureApplication(); }

    // The page loads the settings as they are at this call; a later change to the member needs a
    // new page to be shown. By default both device lists have an entry and two serial ports are
    // offered, so a test names only what it wants different.
    std::unique_ptr<SettingsPage> makePage(const DeviceLists& devices = {{"0:mic"}, {"0:mic"}},
                                           const QStringList& ports = {"/dev/ttyS0", "/dev/ttyUSB0"})
    {
        auto page = std::make_unique<SettingsPage>(english, devices, ports);
        page->load(settings);
        return page;
    }

    // Choosing an entry in code changes the index but doesn't emit activated(), which Qt keeps for
    // the user's own choice, so the signal is sent by hand. A missing text fails here, but the
    // assertion leaves only this helper: the calling test goes on with the old choice.
    void pick(QComboBox* chooser, const QString& text)
    {
        const int index = chooser->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        chooser->setCurrentIndex(index);
        emit chooser->activated(index);
    }

    Texts english{Texts::Language::English};
    Settings settings;
};

} // namespace

TEST_F(SettingsPageTest, RxControlEnablesItsControls)
{
    struct Row {
        const char* choice;
        bool vox;
        bool port;
    };
    auto page = makePage();
    RxControlPage* rx = page->rxControl();
    // The order makes each group of controls change both ways on one page: the port goes on, off
    // and on again, the VOX boxes off, on and off. A control that is enabled but not disabled
    // again would fail a later row.
    for (const Row& row : {Row{"Serial CTS", false, true}, Row{"Manual", false, false}, Row{"VOX", true, false},
                           Row{"Serial CD", false, true}, Row{"Serial DSR", false, true}}) {
        SCOPED_TRACE(row.choice);
        pick(rx->rxControlChooser(), QString::fromLatin1(row.choice));
        EXPECT_EQ(rx->voxThresholdBox()->isEnabled(), row.vox);
        EXPECT_EQ(rx->voxDelayBox()->isEnabled(), row.vox);
        EXPECT_EQ(rx->voxReturnBox()->isEnabled(), row.vox);
        EXPECT_EQ(rx->rxPortChooser()->isEnabled(), row.port);
    }
}

TEST_F(SettingsPageTest, TxControlEnablesThePortOrTheRigFields)
{
    struct Row {
        const char* choice;
        bool serialPort, rigModel, rigPort, rigSpeed;
    };
    auto page = makePage();
    TxControlPage* tx = page->txControl();
    RadioControlSettings* rig = tx->radioControl();
    EXPECT_FALSE(tx->txPortChooser()->isEnabled()) << "Manual at start";
    EXPECT_FALSE(rig->portChooser()->isEnabled());
    // The serial port and the rig fields exclude each other, so the rows alternate between the two
    // kinds. Hamlib CM108 is the odd one: it needs the rig port but neither model nor speed.
    // Manual comes last to show that everything is switched off again.
    for (const Row& row : {Row{"Serial DTR", true, false, false, false}, Row{"Hamlib CAT", false, true, true, true},
                           Row{"Serial RTS", true, false, false, false}, Row{"Hamlib CM108", false, false, true, false},
                           Row{"Manual", false, false, false, false}}) {
        SCOPED_TRACE(row.choice);
        pick(tx->txControlChooser(), QString::fromLatin1(row.choice));
        EXPECT_EQ(tx->txPortChooser()->isEnabled(), row.serialPort);
        EXPECT_EQ(rig->modelChooser()->isEnabled(), row.rigModel);
        EXPECT_EQ(rig->portChooser()->isEnabled(), row.rigPort);
        EXPECT_EQ(rig->speedChooser()->isEnabled(), row.rigSpeed);
    }
}

TEST_F(SettingsPageTest, TheRigIsShownAndStoredAsChosen)
{
    // Set before makePage(), since the page takes its values from here when it loads.
    settings.txControl = QStringLiteral("Hamlib CAT");
    settings.rigModel = 1020;
    settings.rigPort = QStringLiteral("/dev/ttyUSB0");
    settings.rigSpeed = 38400;
    auto page = makePage();
    RadioControlSettings* rig = page->txControl()->radioControl();
    EXPECT_EQ(page->txControl()->txControlChooser()->currentText(), QStringLiteral("Hamlib CAT"));
    EXPECT_EQ(rig->modelChooser()->currentText(), QStringLiteral("Yaesu FT-817 (1020)"));
    EXPECT_EQ(rig->speedChooser()->currentText(), QStringLiteral("38400"));
    EXPECT_EQ(rig->portChooser()->currentText(), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_GE(rig->portChooser()->findText(QStringLiteral("/dev/ttyS0")), 0) << "the serial ports found are offered";
    EXPECT_GE(rig->modelChooser()->findData(2), 0) << "rigctld, Hamlib's network rig";

    // rigctld on another machine's port, typed.
    rig->modelChooser()->setCurrentIndex(rig->modelChooser()->findData(2));
    // The port chooser takes free text as well as the ports found, and the blanks around the typed
    // address are gone in the stored value.
    rig->portChooser()->setCurrentText(QStringLiteral(" 127.0.0.1:4533 "));
    // The first speed entry is stored as 0, not as a baud rate.
    rig->speedChooser()->setCurrentIndex(0);
    Settings stored = page->valuesToStore(settings);
    EXPECT_EQ(stored.rigModel, 2);
    EXPECT_EQ(stored.rigPort, QStringLiteral("127.0.0.1:4533"));
    EXPECT_EQ(stored.rigSpeed, 0);
    EXPECT_EQ(stored.txPort, QString()) << "no serial port for a Hamlib mode";

    // Numbers this Hamlib does not list (a hand-edited file, another version) are kept as they are.
    settings.rigModel = 987654;
    settings.rigSpeed = 4321;
    // Replacing the page destroys the old one and its children, so the rig pointer taken above
    // must not be used from here on.
    page = makePage();
    stored = page->valuesToStore(settings);
    EXPECT_EQ(stored.rigModel, 987654);
    EXPECT_EQ(stored.rigSpeed, 4321);
}

TEST_F(SettingsPageTest, TxControlShowsAndStoresEachCleaningStage)
{
    // The three switches don't all start alike, so a box wired to the wrong setting shows up. Two
    // are then flipped and the third is left alone, to prove that saving carries an untouched
    // value through.
    settings.txHighPass = true;
    settings.txNoiseSuppression = false;
    settings.txGainControl = true;
    auto page = makePage();
    TxControlPage* tx = page->txControl();
    EXPECT_TRUE(tx->highPassBox()->isChecked());
    EXPECT_FALSE(tx->noiseSuppressionBox()->isChecked());
    EXPECT_TRUE(tx->gainControlBox()->isChecked());

    tx->highPassBox()->setChecked(false);
    tx->noiseSuppressionBox()->setChecked(true);
    const Settings stored = page->valuesToStore(settings);
    EXPECT_FALSE(stored.txHighPass);
    EXPECT_TRUE(stored.txNoiseSuppression);
    EXPECT_TRUE(stored.txGainControl);
}

TEST_F(SettingsPageTest, RxControlShowsAndStoresTheLevellingSwitch)
{
    // Both starting values are run, because a box stuck in one state would pass with just one of
    // them.
    for (const bool on : {true, false}) {
        settings.rxLevelling = on;
        auto page = makePage();
        QCheckBox* box = page->rxControl()->levellingBox();
        EXPECT_EQ(box->isChecked(), on);
        box->setChecked(!on);
        EXPECT_EQ(page->valuesToStore(settings).rxLevelling, !on);
    }
}

TEST_F(SettingsPageTest, CallsignIsUpperCasedAsItIsTyped)
{
    auto page = makePage();
    QLineEdit* call = page->general()->ownCallsignEdit();
    call->clear();
    // Real key events are sent, so the text passes through the same input handling as typing; the
    // slash and the digit must come through unchanged.
    QTest::keyClicks(call, QStringLiteral("lu1abc/p"));
    EXPECT_EQ(call->text(), QStringLiteral("LU1ABC/P"));
}

TEST_F(SettingsPageTest, DeviceChoosersFollowTheDeviceLists)
{
    auto inputsOnly = makePage({{"0:USB mic", "1:default"}, {}});
    // The page isn't shown in this test, so isVisible() would be false for both choosers;
    // isHidden() tells whether a chooser itself was hidden.
    EXPECT_FALSE(inputsOnly->general()->inputChooser()->isHidden());
    EXPECT_TRUE(inputsOnly->general()->outputChooser()->isHidden());

    settings.inputDevice = QStringLiteral("7:gone away");
    auto stale = makePage({{"0:USB mic"}, {"0:USB mic"}});
    // A device that is no longer there is still shown, and saving keeps it.
    EXPECT_EQ(stale->valuesToStore(settings).inputDevice, QStringLiteral("7:gone away"));
}

TEST_F(SettingsPageTest, SaveChecksInOrderAndMovesTheFocus)
{
    // One faulty setup and the reaction expected from validate(). A row without expectedText must
    // pass, and its focus and page are then not looked at.
    struct Row {
        const char* what;
        std::function<void(SettingsPage&)> edit;
        QString expectedText; // empty: the checks pass
        // A plain function pointer is enough because these lambdas capture nothing; edit has to be
        // a std::function, as several of its lambdas capture the fixture to call pick().
        QWidget* (*focus)(SettingsPage&);
        int expectedPage;
    };
    const QList<Row> rows = {
        {"all fine", [](SettingsPage&) {}, {}, nullptr, -1},
        {"serial rx without port",
         [this](SettingsPage& p) { pick(p.rxControl()->rxControlChooser(), "Serial CTS"); },
         english("RXCTRL_NOT_COMPORT"), [](SettingsPage& p) -> QWidget* { return p.rxControl()->rxPortChooser(); },
         SettingsPage::RxCtrl},
        {"serial tx without port and rx fine",
         [this](SettingsPage& p) { pick(p.txControl()->txControlChooser(), "Serial RTS"); },
         english("TXCTRL_NOT_COMPORT"), [](SettingsPage& p) -> QWidget* { return p.txControl()->txPortChooser(); },
         SettingsPage::TxCtrl},
        {"a Hamlib tx needs no serial port",
         [this](SettingsPage& p) { pick(p.txControl()->txControlChooser(), "Hamlib CAT"); }, {}, nullptr, -1},
        {"rx is checked before tx",
         [this](SettingsPage& p) {
             // Both controls lack a port here, yet just one message is expected, the one for
             // reception. Swapping the two checks in validate() would fail this row.
             pick(p.rxControl()->rxControlChooser(), "Serial DSR");
             pick(p.txControl()->txControlChooser(), "Serial DTR");
         },
         english("RXCTRL_NOT_COMPORT"), [](SettingsPage& p) -> QWidget* { return p.rxControl()->rxPortChooser(); },
         SettingsPage::RxCtrl},
        {"auto start without room", [](SettingsPage& p) { p.autoStart()->autoStartBox()->setChecked(true); },
         english("AUTO_NOT_ROOM"), [](SettingsPage& p) -> QWidget* { return p.autoStart()->autoRoomChooser(); },
         SettingsPage::Auto},
        {"aprs on with a short port",
         [](SettingsPage& p) {
             // Server and coordinates are filled in, which leaves the three-digit port as the
             // value this row is about. The row names no focus widget, so only the message and the
             // tab are compared.
             AprsSettingsPage* a = p.aprs();
             a->aprsOnBox()->setChecked(true);
             a->serverEdit()->setText("  rotate.aprs2.net ");
             a->portEdit()->setText(" 145 ");
             a->latitudeEdit()->setText("-34.5");
             a->longitudeEdit()->setText("-58.25");
         },
         english("APRS_NOT_SETUP"), nullptr, SettingsPage::Aprs},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto page = makePage();
        page->show();
        // A widget gets the keyboard focus only in an active window, so without this and the
        // show() above the hasFocus() check below could not succeed.
        QApplication::setActiveWindow(page.get());
        // The failing rows expect other tabs than this one, so reaching the expected page proves
        // that validate() switched to it.
        page->pageTabs()->setCurrentIndex(SettingsPage::General);
        row.edit(*page);
        test::ScriptedDialogs dialogs;
        const bool ok = page->validate(dialogs);
        EXPECT_EQ(ok, row.expectedText.isEmpty());
        if (row.expectedText.isEmpty()) {
            EXPECT_TRUE(dialogs.shown.isEmpty());
            continue;
        }
        // Stops the test before the first entry is read if no box was shown, and also catches a
        // second box raised after the first error.
        ASSERT_EQ(dialogs.shown.size(), 1);
        EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("Error"));
        EXPECT_EQ(dialogs.shown[0].text, row.expectedText);
        EXPECT_EQ(page->pageTabs()->currentIndex(), row.expectedPage);
        if (row.focus) {
            // Focus changes may need the event loop to run, so the check polls for up to a second
            // instead of looking once.
            EXPECT_TRUE(test::waitFor([&] { return row.focus(*page)->hasFocus(); }, 1000));
        }
    }
}

TEST_F(SettingsPageTest, ValuesToStoreFollowThePages)
{
    settings.rxPort = QStringLiteral("/dev/ttyS0");
    settings.rxControl = QStringLiteral("Serial CD");
    settings.autoConnectRoom = QStringLiteral("ARGENTINA");
    auto page = makePage();
    // A port is stored only while its control is a serial line.
    pick(page->rxControl()->rxControlChooser(), QStringLiteral("VOX"));
    // The blanks are typed on purpose: the stored SSID is the bare 9.
    page->aprs()->ssidEdit()->setText(QStringLiteral(" 9 "));
    const Settings stored = page->valuesToStore(settings);
    EXPECT_EQ(stored.rxControl, QStringLiteral("VOX"));
    EXPECT_TRUE(stored.rxPort.isEmpty());
    EXPECT_EQ(stored.aprsSsid, QStringLiteral("9"));
    EXPECT_EQ(stored.autoConnectRoom, QStringLiteral("ARGENTINA")) << "kept before the directory loads";
    EXPECT_EQ(stored.dmrId, 0);

    // Until the rooms arrive the page can't tell whether ARGENTINA exists, so it keeps the name.
    // Once the list holds only QUOKKA and TEST, the same save returns an empty room.
    page->autoStart()->setRooms({QStringLiteral("QUOKKA"), QStringLiteral("TEST")}, settings.autoConnectRoom);
    EXPECT_TRUE(page->valuesToStore(settings).autoConnectRoom.isEmpty()) << "a room the directory lacks is dropped";
}

TEST_F(SettingsPageTest, TheServerChooserNeverLeavesSaveWithoutAMaster)
{
    const MasterList masters = {{QStringLiteral("Quokka Uno"), QStringLiteral("uno.example")},
                                {QStringLiteral("Quokka Dos"), QStringLiteral("dos.example")}};
    // For each case, the address in the settings, the name the chooser shows after the list
    // arrives, and the address a save then returns.
    const struct {
        const char* name;
        QString configured;
        QString shown;
        QString stored;
    } cases[] = {
        {"a master of the list stays", QStringLiteral("dos.example"), QStringLiteral("Quokka Dos"), QStringLiteral("dos.example")},
        {"a master the list lacks gives the first", QStringLiteral("gone.example"), QStringLiteral("Quokka Uno"),
         QStringLiteral("uno.example")},
        {"an empty master gives the first", QString(), QStringLiteral("Quokka Uno"), QStringLiteral("uno.example")},
    };
    for (const auto& c : cases) {
        settings.master = c.configured;
        auto page = makePage();
        // Before the list is set, saving returns the configured address untouched, even the empty
        // one; the fallback to the first master begins with setMasters(). For gone.example the
        // stored value thus goes from gone.example to uno.example.
        EXPECT_EQ(page->valuesToStore(settings).master, c.configured) << c.name << ": kept before the list loads";
        page->general()->setMasters(masters, c.configured);
        EXPECT_EQ(page->general()->masterChooser()->currentText(), c.shown) << c.name;
        EXPECT_EQ(page->valuesToStore(settings).master, c.stored) << c.name;
    }

    // An empty list offers nothing to choose: the master in force is kept.
    settings.master = QStringLiteral("uno.example");
    auto page = makePage();
    page->general()->setMasters({}, settings.master);
    EXPECT_EQ(page->valuesToStore(settings).master, QStringLiteral("uno.example"));
}
