// SPDX-License-Identifier: GPL-3.0-or-later
// Test environment: no-keyring
// The whole client with its home on a small disk of its own that fills up mid-session: every
// write the operator asks for (Save, a contact added or edited, a recording, the station file) says
// why it failed, the file that was there stays as it was, nothing half-written is left beside it,
// and once there is room again the same action works with nothing lost. Each case prints the
// longest time the window stopped answering.
#include "app/ui/AppContext.h"
#include "audio/FileAudioDevice.h"
#include "audio/ui/RecordingPresenter.h"
#include "base/EventLoopProbe.h"
#include "config/KeychainSecretStore.h"
#include "logbook/LogbookDb.h"
#include "logbook/LogbookModel.h"
#include "logbook/ui/LogbookFeature.h"
#include "logbook/ui/BandBox.h"
#include "logbook/ui/LogbookPage.h"
#include "logbook/ui/QsoDialog.h"
#include "settings/ui/GeneralPage.h"
#include "settings/ui/SettingsFeature.h"
#include "settings/ui/SettingsPage.h"
#include "shell/MainPage.h"
#include "station/StationLookup.h"
#include "station/ui/StationFeature.h"
#include "support/LocalNetwork.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"
#include "support/TempHome.h"
#include "support/Widgets.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/mount.h>

using namespace quokka;
using namespace std::chrono_literals;

namespace {

// A tmpfs of a few megabytes mounted for one test, which `fill` takes to its last byte and
// `makeRoom` frees again. Mounting needs the right to (root in a container that allows it);
// without it the test is skipped and says why.
class SmallDisk {
public:
    // A constructor cannot skip a test, so a refused mount is only recorded here; the fixture's
    // SetUp reads ok() and whyNot() and does the skipping.
    SmallDisk()
    {
        const QByteArray where = QFile::encodeName(mountPoint_.path());
        // The tmpfs covers the temporary directory, so every path() afterwards lands on the 8 MB
        // disk. The cap keeps filling it quick and cheap in memory.
        if (::mount("tmpfs", where.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=8m,mode=0700") != 0) {
            whyNot_ = QStringLiteral("cannot mount a tmpfs for a full disk (%1); run as root where mounting is allowed")
                          .arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        mounted_ = true;
    }
    // This body runs before the members are destroyed, so the tmpfs is gone by the time
    // QTemporaryDir removes its directory. MNT_DETACH lets the unmount succeed even if some file
    // on the disk is still open.
    ~SmallDisk()
    {
        if (mounted_)
            ::umount2(QFile::encodeName(mountPoint_.path()).constData(), MNT_DETACH);
    }

    bool ok() const { return mounted_; }
    const QString& whyNot() const { return whyNot_; }
    QString path(const QString& relative) const { return mountPoint_.filePath(relative); }

    // Writes a filler file until the disk refuses another byte.
    void fill()
    {
        // Unbuffered, so the result of each write is the kernel's answer; with a buffer, writes
        // would seem to succeed after the disk was full.
        QFile filler(path(QStringLiteral(".filler")));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(64 * 1024, 'x');
        // Each block size is written until it no longer fits whole, then halved: 65536, 32768, and
        // so on down to 1, where the next halving gives 0 and ends the loop. Large blocks make it
        // fast, small ones take up the remainder.
        for (qint64 size = block.size(); size > 0; size /= 2) {
            while (filler.write(block.constData(), size) == size) {
            }
        }
        // An ASSERT in a helper returns from the helper alone, so a failure here is reported but
        // the calling test still runs on.
        ASSERT_EQ(filler.write("x", 1), -1) << "the disk is full";
    }
    // The filler is the one file removed, so whatever the client wrote stays. Calling this with no
    // filler present does nothing.
    void makeRoom() { QFile::remove(path(QStringLiteral(".filler"))); }

private:
    QTemporaryDir mountPoint_;
    QString whyNot_;
    bool mounted_ = false;
};

// A file that is missing or cannot be opened reads as empty, so comparing two results proves
// something only when the first is known to hold data.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Built in memory, so the picture needs no room on the small disk. PNG is lossless, which lets a
// test compare the colour exactly after the round trip.
QByteArray pngBytes()
{
    QImage image(120, 90, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class DiskFullTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, but TearDown still runs, with no
        // client made.
        if (!disk.ok())
            GTEST_SKIP() << disk.whyNot().toStdString();
        // The home is a subdirectory so that the filler, at the root of the disk, is never counted
        // among the stray files of the home.
        home = disk.path(QStringLiteral("home"));
        ASSERT_TRUE(QDir().mkpath(home));
        QFile config(configPath());
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(network.configFor("myCall = LU1ABC\ncode = 4321"));
        // Closed before the client is made, so that the buffered text is on disk when start()
        // reads it.
        config.close();
        LinkTimings timings;
        timings.loginDelay = 50ms;
        client = std::make_unique<AppContext>(AppPaths(home, home), dialogs, std::make_unique<KeychainSecretStore>(),
                                              timings);
        // Set before start(), so that a request to quit is recorded from the very beginning
        // instead of ending the test program; TearDown expects none.
        client->setQuitHandler([this](int status) { quitStatus = status; });
        ASSERT_EQ(client->start(), 0);
        // The first start fetches the station file; the tests begin once it is in place.
        ASSERT_TRUE(test::waitFor([&] { return !lookup().isDownloading() && QFileInfo::exists(userFile()); }, 20000));
        // Messages from the start are dropped, so lastError() can only return what the test itself
        // provoked.
        dialogs.shown.clear();
        probe.start();
    }

    void TearDown() override
    {
        if (!client)
            return;
        test::processEventsFor(50); // a stall at the very end shows in the next tick
        std::printf("[ stall    ] %s: longest GUI stall %.1f ms, p99.9 %.1f ms over %lld ticks\n",
                    ::testing::UnitTest::GetInstance()->current_test_info()->name(), probe.longestStallMs(),
                    probe.latenessPercentileMs(0.999), static_cast<long long>(probe.ticks()));
        EXPECT_FALSE(quitStatus.has_value()) << "a full disk does not end the program";
        // Destroyed here and not with the members: quitStatus is declared after the client and
        // would be gone first, while the quit handler still refers to it.
        client.reset();
    }

    QString configPath() const { return home + QStringLiteral("/config.ini"); }
    QString userFile() const { return home + QStringLiteral("/DATABASE/user.csv"); }
    StationLookup& lookup() const { return client->feature<StationFeature>().lookup(); }

    // Files in `dir` besides the ones expected: what a failed write left behind.
    static QStringList strays(const QString& dir, const QStringList& expected)
    {
        // Hidden files are included because a temporary file may have a dotted name. A directory
        // that does not exist gives an empty list, the same as a clean one.
        QStringList found = QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        found.removeIf([&](const QString& name) { return expected.contains(name); });
        return found;
    }

    // Searches from the newest box back and passes over those that are not errors. An old error is
    // returned until `dialogs.shown` is cleared, so a second failure cannot be awaited with this
    // alone.
    QString lastError() const
    {
        for (auto shown = dialogs.shown.rbegin(); shown != dialogs.shown.rend(); ++shown) {
            if (shown->kind == test::ScriptedDialogs::Shown::Error)
                return shown->text;
        }
        return {};
    }

    // Runs the contact dialog: `fill` types, then OK is pressed (confirmed) until `attempts` is
    // used up or it saved; `between` runs after each refused attempt.
    void runContactDialog(bool edit, const std::function<void(QsoDialog&)>& fill,
                          const std::function<void()>& between = {}, int attempts = 1)
    {
        LogbookPage& page = client->feature<LogbookFeature>().page();
        // The runner captures this call's arguments by reference, so it is valid only while
        // addDialog() or editDialog() below is running; the next call installs its own.
        page.setDialogRunner([&](QsoDialog& dialog) {
            fill(dialog);
            for (int i = 0; i < attempts && !dialog.saved(); ++i) {
                // Assigned afresh for each attempt, so answers left unused by a refused one do not
                // pile up.
                dialogs.answers = {true, true};
                dialog.ok();
                if (!dialog.saved() && between)
                    between();
            }
            // A dialog still unsaved after the last attempt is cancelled, so it ends without
            // storing anything.
            if (!dialog.saved())
                dialog.cancel();
        });
        if (edit)
            page.editDialog();
        else
            page.addDialog();
    }

    SmallDisk disk; // first, so unmounted last: the client's home is on it
    QString home;
    test::FileAudioDevice audio; // before the client: PortAudio must see the test's ALSA set-up
    test::LocalNetwork network{::testing::UnitTest::GetInstance()->current_test_info()->name(),
                               [](testnet::TestNetworkConfig& config) {
                                   // The picture is served by the test network from memory, so
                                   // looking up EA1PIC works while the disk is full.
                                   config.qrzStations.push_back({.call = QStringLiteral("EA1PIC"), .picture = pngBytes()});
                               }};
    test::ScriptedDialogs dialogs;
    std::unique_ptr<AppContext> client;
    std::optional<int> quitStatus;
    EventLoopProbe probe;
};

} // namespace

TEST_F(DiskFullTest, SaveSaysWhyAndKeepsTheFileAndTheSettings)
{
    const QByteArray before = readAll(configPath());
    disk.fill();
    SettingsPage& page = client->feature<SettingsFeature>().page();
    page.general()->ownCallsignEdit()->setText(QStringLiteral("LU9NEW"));
    client->feature<SettingsFeature>().save();

    // The error may arrive through the event loop after save() returns, hence the wait before the
    // file is examined.
    ASSERT_TRUE(test::waitFor([&] { return !lastError().isEmpty(); }));
    EXPECT_TRUE(lastError().contains(QStringLiteral("No space left on device"))) << lastError().toStdString();
    EXPECT_EQ(readAll(configPath()), before) << "the file on disk is the old one";
    EXPECT_EQ(strays(home, {QStringLiteral("config.ini")}), QStringList());
    EXPECT_EQ(client->settings().callsign, QStringLiteral("LU1ABC")) << "the settings in force are the old ones";

    disk.makeRoom();
    // Nothing is typed again before this second save, so its success shows that the page still
    // held LU9NEW.
    client->feature<SettingsFeature>().save();
    // Waits for the new setting and not for a message, since lastError() still holds the first
    // failure.
    ASSERT_TRUE(test::waitFor([&] { return client->settings().callsign == QStringLiteral("LU9NEW"); }));
    EXPECT_TRUE(readAll(configPath()).contains("myCall = LU9NEW\n")) << "what was typed was kept for the next try";
}

TEST_F(DiskFullTest, AContactAddedOrEditedIsRefusedWithTheReasonAndSavedOnceThereIsRoom)
{
    // Added while there is room, so that the database exists with one known contact before the
    // disk is filled.
    runContactDialog(false, [](QsoDialog& dialog) {
        dialog.callsignEdit()->setText(QStringLiteral("EA1ABC"));
        dialog.bandBox()->setCurrentIndex(dialog.bandBox()->findText(QStringLiteral("2m")));
        dialog.frequencyEdit()->setText(QStringLiteral("145.500"));
        dialog.commentEdit()->setText(QStringLiteral("first"));
    });
    const QString dbFile = LogbookDb::fileIn(home + QStringLiteral("/DATABASE"));
    // Opens the database file anew at each call, so it tells what is stored on disk and not what
    // the client's model holds. A failed read counts as no contacts. value_or() returns the
    // records by value, so they outlive the temporary LogbookDb.
    const auto comments = [&] {
        QStringList all;
        for (const LogRecord& record : LogbookDb(dbFile).records().value_or(std::vector<LogRecord>()))
            all << record.comment;
        return all;
    };
    ASSERT_EQ(comments(), QStringList{"first"});

    struct Case {
        const char* what;
        bool edit;
        const char* comment;
        QStringList expected;
    };
    // The order matters: the edit case works on the contact that the add case left. The comments
    // go from {first} to {first, second}, and then to {first, edited}.
    for (const Case& c : {Case{"add", false, "second", {"first", "second"}}, Case{"edit", true, "edited", {"first", "edited"}}}) {
        SCOPED_TRACE(c.what);
        const QStringList stored = comments();
        const QByteArray before = readAll(dbFile);
        disk.fill();
        // Clears the previous case's messages, so that `refusal` can only come from this one.
        dialogs.shown.clear();
        QString refusal;
        QStringList meanwhile;
        runContactDialog(
            c.edit,
            [&](QsoDialog& dialog) {
                // An edit leaves the callsign alone and changes the comment only.
                if (!c.edit)
                    dialog.callsignEdit()->setText(QStringLiteral("CX2AB"));
                dialog.commentEdit()->setText(QString::fromLatin1(c.comment));
            },
            [&] {
                // The evidence is taken inside the callback, between the refusal and the retry;
                // once runContactDialog() returns, the second OK has already changed the database.
                refusal = lastError();
                meanwhile = comments();
                EXPECT_EQ(readAll(dbFile), before) << "the database file is untouched";
                disk.makeRoom(); // the operator frees some space and presses OK again
            },
            2);
        EXPECT_TRUE(refusal.startsWith(client->texts()("LOGBOOK_DB_ERROR"))) << refusal.toStdString();
        EXPECT_TRUE(refusal.contains(QStringLiteral("full"))) << refusal.toStdString();
        EXPECT_EQ(meanwhile, stored);
        // Any side file of the database left by the refused write or by the retry would be listed
        // here.
        EXPECT_EQ(strays(home + QStringLiteral("/DATABASE"), {QStringLiteral("logbook.db3"), QStringLiteral("user.csv")}),
                  QStringList());
        EXPECT_EQ(comments(), c.expected) << "saved from the same dialog";
        // The rows on the page must agree with the file: two after the add, and still two after
        // the edit.
        EXPECT_EQ(client->feature<LogbookFeature>().page().model()->rowCount(), c.expected.size());
    }
}

TEST_F(DiskFullTest, ARecordingThatCannotBeSavedStaysRecordedAndIsSavedLater)
{
    const QString path = disk.path(QStringLiteral("home/qso.wav"));
    // The chooser gives the same path each time, so the failed save and the later one aim at the
    // same file.
    client->recording().setFileChooser([&](QWidget*) { return path; });
    auto* rec = test::named<QPushButton>(client->mainPage(), "recButton");
    rec->click();
    ASSERT_TRUE(client->recorder().recording());
    // 500 chunks of 320 bytes make 160000 bytes; over ten seconds that is 20 ms of sound a chunk.
    const std::vector<char> chunk(320, 7);
    for (int i = 0; i < 500; ++i) // ten seconds
        client->recorder().appendBytes(chunk);

    disk.fill();
    // The first click started the recording; this one asks to save it. As the write fails, the
    // recorder must stay in the recording state with its chunks, so that a third click can try
    // again.
    rec->click();
    ASSERT_TRUE(test::waitFor([&] { return !lastError().isEmpty(); }));
    EXPECT_TRUE(lastError().contains(path)) << lastError().toStdString();
    EXPECT_TRUE(client->recorder().recording());
    EXPECT_EQ(client->recorder().chunkCount(), 500u) << "nothing recorded is lost";
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(strays(home, {QStringLiteral("config.ini")}), QStringList()) << "no half-written file";

    disk.makeRoom();
    rec->click();
    ASSERT_TRUE(test::waitFor([&] { return !client->recorder().recording(); }));
    // A 44-byte WAV header and 160000 bytes of sound, 160044 in all: the retry wrote every chunk
    // once.
    EXPECT_EQ(QFileInfo(path).size(), 44 + 500 * 320);
}

TEST_F(DiskFullTest, AStationFileThatCannotBeStoredKeepsTheOldOne)
{
    const QByteArray before = readAll(userFile());
    // Without this check a missing station file would read as empty before and after, and the
    // comparison below would pass for nothing.
    ASSERT_FALSE(before.isEmpty());
    disk.fill();
    client->feature<SettingsFeature>().page().general()->updateIdsButton()->click();
    // Shows that the click really began a download, so the error awaited next belongs to it.
    ASSERT_TRUE(lookup().isDownloading());
    ASSERT_TRUE(test::waitFor([&] { return !lastError().isEmpty(); }, 20000));
    EXPECT_TRUE(lastError().contains(QStringLiteral("No space left on device"))) << lastError().toStdString();
    EXPECT_EQ(readAll(userFile()), before);
    // The list names files that may be there, not files that must: no contact is added in this
    // test, and the check holds with or without a logbook.
    EXPECT_EQ(strays(home + QStringLiteral("/DATABASE"), {QStringLiteral("logbook.db3"), QStringLiteral("user.csv")}),
              QStringList());
}

TEST_F(DiskFullTest, APictureThatCannotBeCachedIsShownAndLeavesNothingBehind)
{
    disk.fill();
    client->feature<StationFeature>().lookUp(QStringLiteral("EA1PIC"));
    auto* picture = client->mainPage().findChild<QLabel*>(QStringLiteral("qrz_label"));
    ASSERT_TRUE(picture);
    // The null check comes first because the label may have no picture yet. Comparing a pixel's
    // colour tells the served picture from any other the label might show.
    ASSERT_TRUE(test::waitFor([&] {
        const QPixmap shown = picture->pixmap();
        return !shown.isNull() && shown.toImage().pixelColor(50, 50) == QColor(Qt::darkGreen);
    }, 10000)) << "the picture shows all the same";
    // No file at all is expected; the check also passes if the directory was never made.
    EXPECT_EQ(strays(home + QStringLiteral("/IMAGES"), {}), QStringList());
}

TEST_F(DiskFullTest, AnAdifExportThatCannotBeWrittenKeepsTheEarlierExport)
{
    // The contact is stored before the disk is filled, so that the export has something to write.
    runContactDialog(false, [](QsoDialog& dialog) {
        dialog.callsignEdit()->setText(QStringLiteral("EA1ABC"));
        dialog.bandBox()->setCurrentIndex(dialog.bandBox()->findText(QStringLiteral("2m")));
        dialog.frequencyEdit()->setText(QStringLiteral("145.500"));
    });
    const QString path = home + QStringLiteral("/log.adi");
    QFile earlier(path);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("the earlier export\n");
    // Closing flushes the earlier export, so it is complete on disk before the space runs out.
    earlier.close();
    LogbookPage& page = client->feature<LogbookFeature>().page();
    page.setSaveFileChooser([&](QWidget*) { return path; });

    disk.fill();
    page.adifDialog();
    // Compared at once, without a wait: the export is expected to be over when adifDialog()
    // returns.
    EXPECT_EQ(readAll(path), QByteArray("the earlier export\n"));
    EXPECT_EQ(strays(home, {QStringLiteral("config.ini"), QStringLiteral("log.adi")}), QStringList());

    disk.makeRoom();
    page.adifDialog();
    // ADIF puts the length of the value in the tag, and EA1ABC has six characters. Finding it
    // shows that the retry replaced the earlier text.
    EXPECT_TRUE(readAll(path).contains("<call:6>EA1ABC")) << readAll(path).left(400).toStdString();
}
