// SPDX-License-Identifier: GPL-3.0-or-later
#include "StationFixture.h"

#include "shell/ClickableLabel.h"
#include "shell/MainPage.h"
#include "shell/StatusBar.h"
#include "shell/Toast.h"
#include "config/lang/Texts.h"
#include "settings/ui/GeneralPage.h"
#include "station/StationUrls.h"
#include "app/ui/StationFileControls.h"
#include "station/ui/StationPanel.h"
#include "support/Widgets.h"
#include "support/ScriptedDialogs.h"
#include "audio/AudioDevices.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace quokka;
using namespace quokka::test;

namespace {

// Stands in for the operator's browser.
class BrowserProbe : public QObject {
    Q_OBJECT
public:
    // The handler is called by its name, so openUrl has to remain a slot taking a QUrl. While the
    // probe lives, https addresses opened through QDesktopServices end up here.
    BrowserProbe() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "openUrl"); }
    // The registration holds for the whole process, so it is taken back with the probe and later
    // tests get the default handling.
    ~BrowserProbe() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
    QList<QUrl> opened;

public slots:
    void openUrl(const QUrl& url) { opened << url; }
};

// Once a picture is a label's pixmap the tests recognise it by its size, so pictures that must be
// told apart need different sizes.
QImage filled(QSize size, Qt::GlobalColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels.
    image.fill(colour);
    return image;
}

} // namespace

using StationPanelTest = StationFixture;

// Messages go straight into panel.show() without a lookup, so the test itself decides when the
// late picture arrives.
TEST_F(StationPanelTest, ShowsTheStationAndOpensItsPageOnAClick)
{
    const Texts texts(Texts::Language::English);
    MainPage page(texts, *paths_);
    // The panel gets the page address of a callsign from this function, so the base address is
    // chosen here and not in the panel.
    StationPanel panel(page, [](const QString& call) { return StationUrls::qrzLookupPage(QStringLiteral("https://qrz.test"), call); });
    BrowserProbe browser;

    QTest::mouseClick(test::named<ClickableLabel>(page, "qrz_label"), Qt::LeftButton);
    EXPECT_TRUE(browser.opened.isEmpty()); // nothing shown yet

    PhotoMessage station{QStringLiteral("EA8/G4ABC"), filled({64, 48}, Qt::blue), QString(), filled({30, 20}, Qt::red),
                         QStringLiteral("2345678"), QStringLiteral("Gary Abbott"), QStringLiteral("Arona Tenerife Spain")};
    panel.show(station);
    EXPECT_EQ(test::named<ClickableLabel>(page, "current_call")->text(), QStringLiteral("EA8/G4ABC"));
    EXPECT_EQ(test::named<QLabel>(page, "current_id")->text(), QStringLiteral("2345678"));
    EXPECT_EQ(test::named<QLabel>(page, "current_name")->text(), QStringLiteral("Gary Abbott"));
    EXPECT_EQ(test::named<QLabel>(page, "current_street")->text(), QStringLiteral("Arona Tenerife Spain"));
    EXPECT_EQ(test::named<ClickableLabel>(page, "qrz_label")->pixmap().size(), QSize(64, 48));
    EXPECT_EQ(test::named<QLabel>(page, "flag_label")->pixmap().size(), QSize(30, 20));

    // A late picture of another station changes nothing; one of the shown station replaces its picture.
    PhotoMessage late{.callsign = QStringLiteral("EA1OLD"), .picture = filled({100, 100}, Qt::green)};
    // With this flag set the callsign decides: EA1OLD is not the shown station and is dropped.
    // Without the flag the message would replace the whole station.
    late.pictureOnly = true;
    panel.show(late);
    EXPECT_EQ(test::named<ClickableLabel>(page, "qrz_label")->pixmap().size(), QSize(64, 48));
    EXPECT_EQ(test::named<ClickableLabel>(page, "current_call")->text(), QStringLiteral("EA8/G4ABC"));
    // Only the callsign changes, so the match alone makes the picture go from 64 x 48 to 100 x
    // 100.
    late.callsign = QStringLiteral("EA8/G4ABC");
    panel.show(late);
    EXPECT_EQ(test::named<ClickableLabel>(page, "qrz_label")->pixmap().size(), QSize(100, 100));

    QTest::mouseClick(test::named<ClickableLabel>(page, "qrz_label"), Qt::LeftButton);
    ASSERT_EQ(browser.opened.size(), 1);
    // The slash of the callsign is %2F here, so it remains one path segment under /lookup/.
    EXPECT_EQ(browser.opened[0].toString(QUrl::FullyEncoded), QStringLiteral("https://qrz.test/lookup/EA8%2FG4ABC"));

    // No flag known: the flag place is cleared.
    panel.show({.callsign = QStringLiteral("W1AW"), .picture = filled({100, 100}, Qt::gray)});
    // A full message replaces everything shown, so the red flag of the station before must not
    // stay.
    EXPECT_TRUE(test::named<QLabel>(page, "flag_label")->pixmap().isNull());
    EXPECT_EQ(panel.shownCallsign(), QStringLiteral("W1AW"));
}

// The settings page's station-file controls as the client wires them, with the boxes, the toast
// and the status bar they report to.
struct FileControlsRig {
    // this->services is needed because the parameter of the same name has been moved from by the
    // time run is built. Members are built in the order of their declaration, not in the order of
    // this list.
    FileControlsRig(const AppPaths& paths, Services services)
        : services(std::move(services)), toast(&window), page(texts, DeviceLists{}), run(paths, this->services),
          controls(run.lookup, page, toast, statusBar, dialogs, texts, &window)
    {
    }
    // std::tie holds references, so the structured bindings in the tests name the rig's own
    // members and not copies.
    auto parts() { return std::tie(page, run, toast, statusBar, dialogs); }

    // The declaration order matters from here on: run is built from services, and controls refers
    // to members above it. Being last, controls is also destroyed first, while what it refers to
    // still exists.
    const Services services;
    const Texts texts{Texts::Language::English};
    QWidget window;
    Toast toast;
    StatusBar statusBar;
    ScriptedDialogs dialogs;
    GeneralPage page;
    LookupRun run;
    StationFileControls controls;
};

// One rig goes through an id query, a first download and a failed update. The order is needed,
// since the failure has to find the file that the first download wrote.
TEST_F(StationPanelTest, DmrIdQueryAndUserFileUpdateOnTheSettingsPage)
{
    const auto net = network({}, {{2140001, QStringLiteral("EA1ABC")}, {2140002, QStringLiteral("EA1ABC")}});
    FileControlsRig rig(*paths_, servicesOf(*net));
    auto [page, run, toast, statusBar, dialogs] = rig.parts();

    // Emitting the page's signal stands for the operator's request. The ids come back into the
    // chooser, where the first one is selected.
    emit page.queryDmrIdRequested(QStringLiteral("EA1ABC"));
    ASSERT_TRUE(waitFor([&] { return page.dmrIdChooser()->count() == 2; }, 15000));
    EXPECT_EQ(page.dmrIdChooser()->itemText(0), QStringLiteral("2140001"));
    EXPECT_EQ(page.dmrIdChooser()->currentText(), QStringLiteral("2140001"));

    // The first start has no user file: it is fetched, and the button waits for it.
    ASSERT_TRUE(run.lookup.downloadUserFileIfMissing());
    EXPECT_FALSE(page.updateIdsButton()->isEnabled());
    // The button coming back marks the end of the download, so the checks below need no wait of
    // their own.
    ASSERT_TRUE(waitFor([&] { return page.updateIdsButton()->isEnabled(); }, 15000));
    EXPECT_TRUE(readFile(userFile()).contains("2140002,EA1ABC"));
    ASSERT_NE(toast.current(), nullptr);
    EXPECT_EQ(toast.current()->findChild<QLabel*>()->text(), QStringLiteral("The user IDs file was updated"));
    // The file exists by now, so nothing is started and the call returns false.
    EXPECT_FALSE(run.lookup.downloadUserFileIfMissing());

    // A failed download: an error box, the button back, the file as it was.
    const QByteArray before = readFile(userFile());
    net->setWebOverride(QStringLiteral("/static/user.csv"), {404, "gone", "text/plain"});
    // This download is the operator's own request, so its failure is told in a box and the status
    // bar stays empty.
    page.updateIdsButton()->click();
    EXPECT_FALSE(page.updateIdsButton()->isEnabled());
    ASSERT_TRUE(waitFor([&] { return page.updateIdsButton()->isEnabled(); }, 15000));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].kind, ScriptedDialogs::Shown::Error);
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("Error"));
    EXPECT_FALSE(dialogs.shown[0].text.isEmpty());
    EXPECT_EQ(readFile(userFile()), before);
    EXPECT_TRUE(statusBar.notice()->text().isEmpty());
}

// The same 404 as in the test before, but the download was started by downloadUserFileIfMissing().
// Who started it decides where the failure is told, not the kind of error.
TEST_F(StationPanelTest, AFailedDownloadNobodyAskedForWaitsInTheStatusBar)
{
    const auto net = network({}, {{2140001, QStringLiteral("EA1ABC")}});
    net->setWebOverride(QStringLiteral("/static/user.csv"), {404, "gone", "text/plain"});
    FileControlsRig rig(*paths_, servicesOf(*net));
    auto [page, run, toast, statusBar, dialogs] = rig.parts();

    // The first start without the file, and without the service: no box before anything was asked.
    ASSERT_TRUE(run.lookup.downloadUserFileIfMissing());
    ASSERT_TRUE(waitFor([&] { return page.updateIdsButton()->isEnabled(); }, 15000));
    EXPECT_TRUE(dialogs.shown.empty());
    // Only the beginning is compared, because the reason for the failure follows the colon.
    EXPECT_TRUE(statusBar.notice()->text().startsWith(QStringLiteral("The user IDs file could not be updated: ")))
        << statusBar.notice()->text().toStdString();

    // The operator's own download succeeds, and the notice goes.
    net->clearWebOverride(QStringLiteral("/static/user.csv"));
    // click() does nothing on a disabled button, so this depends on the failed download having
    // enabled it again.
    page.updateIdsButton()->click();
    ASSERT_TRUE(waitFor([&] { return page.updateIdsButton()->isEnabled(); }, 15000));
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(statusBar.notice()->text().isEmpty());
    EXPECT_TRUE(readFile(userFile()).contains("2140001,EA1ABC"));
}

#include "test_station_panel.moc"
