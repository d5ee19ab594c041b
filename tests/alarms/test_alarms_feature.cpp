// SPDX-License-Identifier: GPL-3.0-or-later
// The Alarms tab on real widgets, a real config.ini and real PortAudio on ALSA's file device: the
// sound, then the log text, then the tab; the bell's editor storing the list or changing nothing.
#include "base/AppPaths.h"
#include "alarms/ui/AlarmsFeature.h"
#include "shell/MainPage.h"
#include "shell/Toast.h"
#include "shell/TransmitBar.h"
#include "shell/MainWindow.h"
#include "audio/FileAudioDevice.h"
#include "config/ConfigFile.h"
#include "config/KeychainSecretStore.h"
#include "config/SettingsStore.h"
#include "config/Settings.h"
#include "config/lang/Texts.h"
#include "alarms/ui/AlarmsLogView.h"
#include "alarms/ui/AlarmListDialog.h"
#include "support/Widgets.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"
#include "support/TempHome.h"
#include "support/WavSamples.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimeZone>
#include <QTimer>
#include <gtest/gtest.h>

using namespace quokka;

namespace {

// Each test builds a window with the alarms feature in it, then drives it from one of three sides:
// evaluate() with an online map, apply() with settings, or the editor opened by the bell button.
// The results are read from the book, the log page, the file on disk and the dialogs recorded by
// ScriptedDialogs. Much of the work arrives through the event loop, so the tests wait or poll
// where the order matters.
const QString kProgramDir = QStringLiteral(QUOKKA_BINARY_DIR "/bin");

class AlarmsFeatureTest : public ::testing::Test {
protected:
    void SetUp() override { test::ensureApplication(); }

    // The feature holds references to the window and its widgets, so it is stopped and destroyed
    // before them. The null check covers a test that ends before build().
    void TearDown() override
    {
        if (alarms)
            alarms->stop();
        alarms.reset();
        window.reset();
    }

    // Can be given a path that does not exist, as the storing failure test does. The feature
    // starts with the watch list already applied, as after a normal read of the settings.
    void build(const QString& configPath, const QStringList& watched)
    {
        store = std::make_unique<SettingsStore>(configPath, secrets);
        store->readFile();
        window = std::make_unique<MainWindow>(texts);
        mainPage = new MainPage(texts, paths);
        window->setPage(MainWindow::TabMain, mainPage);
        bar = new TransmitBar(paths, QStringLiteral("LU1ABC"));
        window->setTransmitBar(bar);
        toast = new Toast(window.get());
        Settings settings;
        // Both forms are filled in because apply() ignores the list while this text is empty. An
        // empty watched list thus leaves the new book as it is.
        settings.alarms = watched.join(',');
        settings.watchedCallsigns = watched;
        alarms = std::make_unique<AlarmsFeature>(AlarmsFeature::Context{{texts, dialogs, *window, *mainPage, *bar, *toast}, *store, paths});
        alarms->apply(settings);
    }

    // Presses the bell and, once its editor is up, lets `act` work it (ending with Accept or Cancel).
    void withEditor(const std::function<void(AlarmListDialog&)>& act)
    {
        // The click does not return until the modal editor closes, so the timer has to be running
        // beforehand to reach the dialog from within that nested loop. An act that leaves the
        // editor open would hang the test.
        bool acted = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // The flag is set before act runs, because act may process events and let the timer
            // fire again while the dialog is still up.
            if (auto* dialog = qobject_cast<AlarmListDialog*>(QApplication::activeModalWidget()); dialog && !acted) {
                acted = true;
                act(*dialog);
            }
        });
        poll.start(5);
        test::named<QPushButton>(*mainPage, "alarmButton")->click();
        EXPECT_TRUE(acted);
    }

    // Types through key events, as an operator would, so the entry field's own handling applies:
    // "lu1abc" ends up in the list as LU1ABC.
    static void add(AlarmListDialog& dialog, const QString& call)
    {
        QTest::keyClicks(dialog.entry(), call);
        dialog.addButton()->click();
    }

    test::FileAudioDevice device; // before anything starts PortAudio
    test::TempHome home;
    Texts texts{Texts::Language::English};
    test::ScriptedDialogs dialogs;
    AppPaths paths{kProgramDir, home.path()};
    KeychainSecretStore secrets; // never asked: only the watched callsigns are stored
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<MainWindow> window;
    MainPage* mainPage = nullptr;
    TransmitBar* bar = nullptr;
    Toast* toast = nullptr;
    // Declared last and so destroyed first, before the store, texts, dialogs and paths it refers
    // to.
    std::unique_ptr<AlarmsFeature> alarms;
};

TEST_F(AlarmsFeatureTest, AnAlarmShowsItsTextAfterTheSoundAndThenItsTab)
{
    ASSERT_TRUE(device.ok());
    build(home.configPath(), {"LU1ABC"});
    QPlainTextEdit* log = alarms->page().logEdit();
    QTabWidget* tabs = window->tabs();

    // The handlers take their readings at the moment of each change; looking afterwards could not
    // show which came first.
    std::vector<std::string> events;
    std::size_t playedAtText = 0;
    int tabAtText = -1;
    QString textAtTab;
    QObject::connect(log, &QPlainTextEdit::textChanged, [&] {
        events.push_back("text");
        playedAtText = device.played().size();
        tabAtText = tabs->currentIndex();
    });
    QObject::connect(tabs, &QTabWidget::currentChanged, [&] {
        events.push_back("tab");
        textAtTab = log->toPlainText();
    });

    // XX9XX is online but not watched, so it must not appear in the log text.
    alarms->evaluate({{"LU1ABC", "ROOM A"}, {"XX9XX", "ROOM A"}},
                     QDateTime(QDate(2024, 5, 1), QTime(13, 7), QTimeZone::utc()));
    // The poll's thread is not held: what it caused shows later, through the event loop.
    EXPECT_TRUE(log->toPlainText().isEmpty());
    EXPECT_EQ(tabs->currentIndex(), MainWindow::TabMain);

    // The tab change is the last step, so once it is seen the text event has been recorded too.
    ASSERT_TRUE(test::waitFor([&] { return tabs->currentIndex() == MainWindow::TabAlarms; }, 30000));
    EXPECT_EQ(events, (std::vector<std::string>{"text", "tab"}));
    // A smaller count would mean the text appeared while the sound was still playing.
    EXPECT_EQ(playedAtText, test::wavSampleCount(paths.resourcePath("DATA/alarm.wav")));
    EXPECT_EQ(tabAtText, MainWindow::TabMain);
    EXPECT_EQ(textAtTab, "LU1ABC\ton\t01/05/2024 13:07\tROOM A\n");
}

// The file starts without an AUTO section, so storing has to add one and keep the other sections.
// Adding "aa1aa" repeats a callsign already watched and must not give a second entry.
TEST_F(AlarmsFeatureTest, AcceptWatchesEachCallsignOnceAndStoresTheListInConfigIni)
{
    home.writeConfig("[DEFAULTS]\nmyCall = LU1ABC\n\n[SCAN]\nrooms = ROOM A,ROOM B\n\n");
    build(home.configPath(), {"AA1AA"});
    alarms->evaluate({{"AA1AA", "ROOM A"}});

    withEditor([](AlarmListDialog& dialog) {
        add(dialog, "lu1abc");
        add(dialog, "aa1aa");
        dialog.acceptButton()->click();
    });

    EXPECT_EQ(alarms->book().watched(), QStringList({"AA1AA", "LU1ABC"}));
    EXPECT_EQ(alarms->book().records().at("AA1AA"), AlarmRecord{}) << "Accept starts every record afresh";
    // Read again from disk, since the store's own document would show the new list even if the
    // write had failed.
    ConfigFile reread(home.configPath());
    reread.read();
    EXPECT_EQ(reread.document().value("AUTO", "alarms"), QString("AA1AA,LU1ABC"));
    EXPECT_EQ(reread.document().value("DEFAULTS", "myCall"), QString("LU1ABC"));
    EXPECT_EQ(reread.document().value("SCAN", "rooms"), QString("ROOM A,ROOM B"));
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(AlarmsFeatureTest, CancelChangesNeitherTheListNorTheFile)
{
    home.writeConfig("[AUTO]\nalarms = AA1AA\n\n");
    build(home.configPath(), {"AA1AA"});
    alarms->evaluate({{"AA1AA", "ROOM A"}});
    // A copy taken while AA1AA is "on". Had cancelling rebuilt the book, that record would be
    // empty and the comparison would fail.
    const auto recordsBefore = alarms->book().records();

    withEditor([](AlarmListDialog& dialog) {
        dialog.removeAllButton()->click();
        add(dialog, "lu1abc");
        dialog.cancelButton()->click();
    });
    // Closing the window must discard the edits just as the Cancel button does.
    withEditor([](AlarmListDialog& dialog) {
        dialog.removeAllButton()->click();
        dialog.close();
    });

    EXPECT_EQ(alarms->book().records(), recordsBefore);
    EXPECT_EQ(home.readConfig(), QByteArray("[AUTO]\nalarms = AA1AA\n\n"));
}

TEST_F(AlarmsFeatureTest, AListThatCannotBeStoredIsWatchedAndTheOperatorIsTold)
{
    // The directory is missing, so writing the file fails while the list in memory can still
    // change.
    build(home.file("no-such-dir/config.ini"), {});

    withEditor([](AlarmListDialog& dialog) {
        add(dialog, "lu1abc");
        dialog.acceptButton()->click();
    });

    EXPECT_EQ(alarms->book().watched(), QStringList({"LU1ABC"}));
    // Stops here if nothing was shown, because the next line reads the first entry.
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].kind, test::ScriptedDialogs::Shown::Error);
    // Still in the settings document, so the next write of config.ini stores it.
    EXPECT_EQ(store->document().value("AUTO", "alarms"), QString("LU1ABC"));
}

TEST_F(AlarmsFeatureTest, SettingsWithAListStartAfreshAnEmptyKeyChangesNothing)
{
    build(home.configPath(), {"AA1AA"});
    alarms->evaluate({{"AA1AA", "ROOM A"}});

    Settings reloaded;
    reloaded.watchedCallsigns = {"AA1AA"}; // left over from an earlier read
    alarms->apply(reloaded);
    // The record is still "on", so the leftover list did not trigger a rebuild.
    EXPECT_EQ(alarms->book().records().at("AA1AA").onlineState, "on");

    reloaded.alarms = "AA1AA,BB2BB";
    reloaded.watchedCallsigns = {"AA1AA", "BB2BB"};
    alarms->apply(reloaded);
    EXPECT_EQ(alarms->book().watched(), QStringList({"AA1AA", "BB2BB"}));
    // AA1AA was watched before and after, yet its record is cleared: a new list resets the
    // stations it keeps as well.
    EXPECT_EQ(alarms->book().records().at("AA1AA"), AlarmRecord{});
}

} // namespace
