// SPDX-License-Identifier: GPL-3.0-or-later
// The Corvane tab's widgets with the real feed and publisher against the local Corvane service:
// the list, the spot window in both modes, the hour and minute boxes, and publishing from the
// button to the message box.
#include "shell/ClickableLabel.h"
#include "cluster/ClusterFeed.h"
#include "cluster/CorvaneHttp.h"
#include "cluster/CorvaneNetwork.h"
#include "cluster/SpotPublisher.h"
#include "cluster/ui/ClusterPage.h"
#include "cluster/ui/SpotDialog.h"
#include "cluster/ui/TwoDigitSpinBox.h"
#include "config/lang/Texts.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace quokka;
using namespace std::chrono_literals;
using Shown = quokka::test::ScriptedDialogs::Shown;

namespace {

// Joins the real page, feed and publisher to the local Corvane service and checks what the user
// sees and what is sent. Spots go from the scripted service through the feed into the list at a
// redraw, and from a selected row into a read-only window. Publishing goes the other way: the
// button opens a window, Accept tests the fields and asks for confirmation, the publisher posts
// the form, and the answer's status picks the message box. Tests replace the dialog runner and the
// browser, so windows are handled in code and links are only recorded.
const QString kLogo = QStringLiteral(QUOKKA_BINARY_DIR "/bin/DATA/corvane.png");
const QString kIcon = QStringLiteral(QUOKKA_BINARY_DIR "/bin/DATA/icon.ico");

// What the publishing window is given before Accept.
struct Typed {
    // The defaults pass the field tests but still need tidying, so the posted form shows it: "tg
    // 91" goes out as TG 91, the comments lose their outer blanks, and 7 and 5 become 07:05.
    QString platform = QStringLiteral("DMR");
    QString room = QStringLiteral("tg 91");
    QString comments = QStringLiteral("  Net tonight  ");
    QDate date{2024, 5, 1};
    int hour = 7;
    int minute = 5;
};

class ClusterPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The connection state is asked for through a function, so a test can change `connected`
        // after the page is built. The callsign is given in lower case to show that the window
        // raises it.
        page = std::make_unique<ClusterPage>(ClusterPage::Context{
            texts, dialogs, feed, publisher, [this] { return connected; }, [] { return QStringLiteral("lu1abc"); },
            kLogo, kIcon, clusterPageUrl(net.services)});
        page->setBrowser([this](const QUrl& url) { opened.push_back(url); });
        QObject::connect(&publisher, &SpotPublisher::answered, [this](PublishAnswer answer) { answers.push_back(answer); });
    }

    // Shows the feed's spots in the list, as the 5-second redraw does.
    void showSpots(const std::vector<testnet::CorvaneSpot>& spots)
    {
        // Meant for a feed that holds no spots yet: the wait looks at how many there are, not at
        // which ones.
        net.corvane().setSpots(spots);
        feed.start();
        ASSERT_TRUE(test::waitFor([&] { return feed.activeSpots().size() == qsizetype(spots.size()); }));
        page->redrawSpots();
    }

    // The publish button, with the window filled as `typed` and Accept pressed; `keep` sees it after.
    void publish(const Typed& typed, const std::function<void(SpotDialog&)>& keep = {})
    {
        // The runner holds references to `typed` and `keep`, so it may run only during the click
        // below. A test that opens another window later has to set its own runner first.
        page->setDialogRunner([&](SpotDialog& window) {
            // The window is really shown, so that `keep` can tell by isVisible whether Accept
            // closed it.
            window.show();
            window.platformEdit()->setText(typed.platform);
            window.roomEdit()->setText(typed.room);
            window.commentsEdit()->setPlainText(typed.comments);
            window.datePicker()->setDate(typed.date);
            window.hourBox()->setValue(typed.hour);
            window.minuteBox()->setValue(typed.minute);
            window.acceptButton()->click();
            if (keep)
                keep(window);
        });
        page->publishButton()->click();
    }

    // Takes the oldest answer out of the list, so in a loop each case waits for its own. Gives
    // nothing if no answer comes in time.
    std::optional<PublishAnswer> waitForAnswer()
    {
        if (!test::waitFor([&] { return !answers.empty(); }))
            return std::nullopt;
        const PublishAnswer answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }

    test::CorvaneNetwork net;
    QNetworkAccessManager manager;
    ClusterFeed feed{manager, net.services, {.interval = 50ms, .timeout = 5s}};
    SpotPublisher publisher{manager, net.services};
    test::ScriptedDialogs dialogs;
    Texts texts{Texts::Language::English};
    bool connected = true;
    std::vector<QUrl> opened;
    std::vector<PublishAnswer> answers;
    // Last of the members, so it is destroyed before the feed, publisher, dialogs and texts it was
    // given.
    std::unique_ptr<ClusterPage> page;
};

QStringList row(QTreeWidget* list, int index)
{
    QStringList values;
    for (int column = 0; column < list->columnCount(); ++column)
        values << list->topLevelItem(index)->text(column);
    return values;
}

} // namespace

TEST_F(ClusterPageTest, TheListShowsTheFeedFirstRecordOnTopAndEmptiesWithIt)
{
    QTreeWidget* list = page->logCluster();
    page->redrawSpots();
    EXPECT_EQ(list->topLevelItemCount(), 0) << "nothing before the first answer";

    showSpots({test::spot("LU1AAA", " first \n"), test::spot("LU2BBB", "second"), test::spot("LU3CCC", "third")});
    ASSERT_EQ(list->topLevelItemCount(), 3);
    // Four of the six values of a spot have a column; the type (DMR) and the creation time appear
    // only in the spot window.
    EXPECT_EQ(row(list, 0), QStringList({"LU1AAA", "first", "01/05/2024", "TG 91"}));
    EXPECT_EQ(row(list, 2)[0], "LU3CCC");

    // Stopping empties the feed, but the rows go only with the redraw that follows.
    feed.stop();
    page->redrawSpots();
    EXPECT_EQ(list->topLevelItemCount(), 0);
}

TEST_F(ClusterPageTest, ADoubleClickShowsTheSelectedSpotReadOnly)
{
    showSpots({test::spot("lu1aaa", "first", "2024-05-01T18:30:00.123Z"),
               test::spot("LU2BBB", "second", "2024-06-02T07:05:59.999999Z")});
    // Each entry pairs the window title with a ClusterSpot put together from the field texts, so
    // its last member holds the time as displayed, not as the feed sent it.
    std::vector<std::pair<QString, ClusterSpot>> seen;
    page->setDialogRunner([&](SpotDialog& window) {
        ASSERT_TRUE(window.isViewMode());
        for (QLineEdit* field : {window.stationEdit(), window.dateText(), window.platformEdit(), window.roomEdit(),
                                 window.publishedEdit()})
            EXPECT_TRUE(field->isReadOnly());
        EXPECT_TRUE(window.commentsEdit()->isReadOnly());
        seen.push_back({window.windowTitle(),
                        {window.stationEdit()->text(), window.commentsEdit()->toPlainText(), window.dateText()->text(),
                         window.roomEdit()->text(), window.platformEdit()->text(), window.publishedEdit()->text()}});
        // Raises the label's click signal directly; the address it leads to is checked in `opened`
        // below.
        window.logo()->clicked();
    });

    page->logClusterOnDoubleClick();
    EXPECT_TRUE(seen.empty()) << "no row selected, nothing opens";

    // Two rows are selected at once, so the double-click handler has to choose between them.
    page->logCluster()->topLevelItem(0)->setSelected(true);
    page->logCluster()->topLevelItem(1)->setSelected(true);
    page->logClusterOnDoubleClick();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, "View Cluster - Corvane");
    // The seconds are cut, not rounded: 07:05:59.999999 is shown as 07:05. The spot's own date,
    // 01/05/2024, is a separate field and need not match the creation date.
    EXPECT_EQ(seen[0].second, (ClusterSpot{"LU2BBB", "second", "01/05/2024", "TG 91", "DMR", "02/06/2024 07:05"}))
        << "the last of the selected rows";
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl(net.network.net().corvaneUrl().toString() + "/clusters/"));

    // With the mouse: the press selects the row, the double-click opens it.
    page->show();
    // Without clearing, the rows selected above could hide a press that selects nothing.
    page->logCluster()->clearSelection();
    const QRect first = page->logCluster()->visualItemRect(page->logCluster()->topLevelItem(0));
    // visualItemRect is in viewport coordinates, so the events have to go to the viewport and not
    // to the list itself.
    QTest::mouseClick(page->logCluster()->viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseDClick(page->logCluster()->viewport(), Qt::LeftButton, {}, first.center());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].second.callsign, "LU1AAA") << "shown in upper case";
    EXPECT_EQ(seen[1].second.createdAtUtc, "01/05/2024 18:30");
}

TEST_F(ClusterPageTest, PublishedIsTheUtcTimeAsSentOrTheTextAsItCame)
{
    // The fraction and the final Z may be missing, and no time zone is applied. Text that is no
    // real moment, such as 30 February, or that has a blank in place of the T, is shown unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"2024-05-01T18:30:00.123Z", "01/05/2024 18:30"},
        {"2024-05-01T18:30:59.999999Z", "01/05/2024 18:30"},
        {"2024-12-31T23:59:00.5", "31/12/2024 23:59"},
        {"2024-01-09T00:00:00Z", "09/01/2024 00:00"},
        {"2024-02-30T10:00:00.1Z", "2024-02-30T10:00:00.1Z"},
        {"2024-05-01 18:30", "2024-05-01 18:30"},
        {"", ""},
    };
    for (const auto& [createdAt, shown] : cases) {
        ClusterSpot data{"LU1AAA", "x", "01/05/2024", "TG 91", "DMR", QString::fromLatin1(createdAt)};
        SpotDialog window({texts, dialogs, kLogo, kIcon, {}}, "View", data);
        EXPECT_EQ(window.publishedEdit()->text(), QString::fromLatin1(shown)) << createdAt;
    }
}

TEST_F(ClusterPageTest, HourAndMinuteRefuseEveryKeystrokeLeadingOutOfRange)
{
    // Built with a callsign and a date, the window is for publishing; built with a ClusterSpot, it
    // is for viewing.
    SpotDialog window({texts, dialogs, kLogo, kIcon, {}}, "Post", "lu1abc", QDate(2024, 5, 1));
    EXPECT_EQ(window.stationEdit()->text(), "LU1ABC");
    EXPECT_EQ(window.datePicker()->text(), "01/05/2024");
    struct Case {
        bool hour;
        const char* typed; // over the whole text
        const char* text;
        int value;
    };
    // Keys are judged one at a time and a refused one leaves the text alone. For hour "24" the 2
    // is taken, the 4 would make 24 and is refused, so 2 remains. In "-1" the sign is refused and
    // the 1 still goes in. For minute "075" the text stops at 07.
    const Case cases[] = {
        {true, "7", "7", 7},   {true, "23", "23", 23}, {true, "24", "2", 2},  {true, "99", "9", 9},
        {true, "-1", "1", 1}, {true, "1a", "1", 1},   {true, " 5", "5", 5}, {false, "59", "59", 59},
        {false, "60", "6", 6}, {false, "075", "07", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TwoDigitSpinBox* box = c.hour ? window.hourBox() : window.minuteBox();
        box->setValue(0);
        EXPECT_EQ(box->text(), "00");
        // With the whole text selected, the first accepted digit replaces "00"; otherwise it would
        // be a third digit.
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        // Reads the inner line edit, where typed text isn't padded: 7 stays "7", though
        // setValue(0) shows "00".
        EXPECT_EQ(box->findChild<QLineEdit*>()->text(), QString::fromLatin1(c.text));
        EXPECT_EQ(box->value(), c.value);
    }
    // Emptying by typing is refused too.
    window.hourBox()->setValue(12);
    window.hourBox()->selectAll();
    QTest::keyClick(window.hourBox(), Qt::Key_Backspace);
    EXPECT_EQ(window.hourBox()->findChild<QLineEdit*>()->text(), "12");
}

TEST_F(ClusterPageTest, EscapeClosesFromAOneLineFieldOnly)
{
    using Pick = std::function<QWidget*(SpotDialog&)>;
    // The flag tells whether Escape closes the window. The comments box, the date picker and the
    // two number boxes keep it open, even though the last three also hold a single line.
    const std::tuple<const char*, Pick, bool> cases[] = {
        {"station", [](SpotDialog& w) { return w.stationEdit(); }, true},
        {"platform", [](SpotDialog& w) { return w.platformEdit(); }, true},
        {"room", [](SpotDialog& w) { return w.roomEdit(); }, true},
        {"published", [](SpotDialog& w) { return w.publishedEdit(); }, true},
        {"comments", [](SpotDialog& w) { return w.commentsEdit(); }, false},
        {"date", [](SpotDialog& w) { return w.datePicker(); }, false},
        {"hour", [](SpotDialog& w) { return w.hourBox(); }, false},
        {"minute", [](SpotDialog& w) { return w.minuteBox(); }, false},
    };
    for (const auto& [name, pick, closes] : cases) {
        SCOPED_TRACE(name);
        SpotDialog window({texts, dialogs, kLogo, kIcon, {}}, "Post", "lu1abc", QDate(2024, 5, 1));
        window.show();
        QWidget* field = pick(window);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Escape);
        EXPECT_EQ(window.isVisible(), !closes);
        // True in either case: a QDialog that has not finished also has the result Rejected, so
        // only isVisible tells the two apart.
        EXPECT_EQ(window.result(), QDialog::Rejected);
        EXPECT_FALSE(window.confirmedForm());
    }
}

TEST_F(ClusterPageTest, ThePublishButtonDoesNothingWhileDisconnected)
{
    connected = false;
    bool opened = false;
    page->setDialogRunner([&](SpotDialog&) { opened = true; });
    page->publishButton()->click();
    EXPECT_FALSE(opened);
}

TEST_F(ClusterPageTest, AFieldTestFailureKeepsTheWindowOpenAndSendsNothing)
{
    struct Case {
        const char *platform, *room, *comments, *text;
    };
    // Platform and room are tested before the comments, so the case with all three empty reports
    // the place. Comments made only of blanks, tabs and line breaks count as empty.
    const Case cases[] = {
        {"", "TG 91", "x", "CANAL_NO_LUGAR"},
        {"DMR", "", "x", "CANAL_NO_LUGAR"},
        {"", "", "", "CANAL_NO_LUGAR"},
        {"DMR", "TG 91", " \n\t ", "CANAL_NO_ACTITY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        dialogs.shown.clear();
        Typed typed;
        typed.platform = QString::fromLatin1(c.platform);
        typed.room = QString::fromLatin1(c.room);
        typed.comments = QString::fromLatin1(c.comments);
        // These checks run after Accept was pressed, while the window still exists.
        publish(typed, [&](SpotDialog& window) {
            EXPECT_TRUE(window.isVisible());
            EXPECT_FALSE(window.confirmedForm());
            EXPECT_EQ(window.platformEdit()->text(), typed.platform) << "kept as typed";
            if (QString::fromLatin1(c.text) == "CANAL_NO_ACTITY") {
                EXPECT_EQ(window.focusWidget(), window.commentsEdit());
            }
        });
        // A single box means that the confirmation question was never reached.
        ASSERT_EQ(dialogs.shown.size(), 1);
        EXPECT_EQ(dialogs.shown[0].kind, Shown::Error);
        EXPECT_EQ(dialogs.shown[0].title, "Corvane");
        EXPECT_EQ(dialogs.shown[0].text, texts(c.text));
    }
    // Answering No closes the window without sending.
    dialogs.shown.clear();
    // The default form passes the field tests, so this time the question is asked and gets No.
    dialogs.answers = {false};
    publish(Typed{}, [](SpotDialog& window) { EXPECT_FALSE(window.isVisible()); });
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].kind, Shown::Question);
    EXPECT_EQ(dialogs.shown[0].text, texts("MSG_PUBLICAR"));
    // Gives a request sent by mistake time to arrive. The feed is never started in this test, so
    // the service must have seen nothing at all, the four failing cases included.
    test::processEventsFor(200);
    EXPECT_TRUE(net.corvane().requests().empty());
}

TEST_F(ClusterPageTest, ThePostedFormIsExactAndTheServicesStatusDecidesTheBox)
{
    using Endpoint = testnet::CorvaneControl::Endpoint;
    struct Case {
        int status; // 0: the connection is dropped
        std::optional<Shown> box;
    };
    // A 301 stands for a user who isn't allowed, and a dropped connection gives the same box as a
    // 500. For 404 and 302 there is an answer but no box, which the empty optional expresses.
    const Case cases[] = {
        {200, Shown{Shown::Info, "Sent", "Successful publication"}},
        {301, Shown{Shown::Error, "Error", "User not allowed"}},
        {500, Shown{Shown::Error, "Error", texts("MSG_ERROR_CONECT")}},
        {0, Shown{Shown::Error, "Error", texts("MSG_ERROR_CONECT")}},
        {404, std::nullopt},
        {302, std::nullopt},
    };
    const QByteArray body =
        "date=01%2F05%2F2024&time=07%3A05&lugar=TG+91&tipo_lugar=DMR&actividad=Net+tonight&callsign=LU1ABC";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // For the dropped case the status is set to 200, so the error box can come only from the
        // lost connection.
        net.corvane().setPublishStatus(c.status == 0 ? 200 : c.status);
        net.corvane().setDropConnection(Endpoint::Publish, c.status == 0);
        dialogs.shown.clear();
        dialogs.answers = {true};
        // The service keeps the posts of earlier cases, so each case checks for exactly one more.
        const std::size_t before = net.corvane().posts().size();

        // The window closes once the question is answered with Yes, without waiting for the
        // service.
        publish(Typed{}, [](SpotDialog& window) { EXPECT_FALSE(window.isVisible()); });
        // The answer is what to wait for, as two of the cases never show a box.
        ASSERT_TRUE(waitForAnswer());

        const std::vector<testnet::CorvanePost> posts = net.corvane().posts();
        // Holds for the dropped case too: the service records the post even when it cuts the
        // connection.
        ASSERT_EQ(posts.size(), before + 1);
        EXPECT_EQ(posts.back().body, body);
        EXPECT_EQ(posts.back().contentType, "application/x-www-form-urlencoded");
        // The first box is the confirmation question; a second one, if there is any, tells the
        // result.
        ASSERT_EQ(dialogs.shown.size(), c.box ? 2 : 1);
        if (c.box) {
            EXPECT_EQ(dialogs.shown[1].kind, c.box->kind);
            EXPECT_EQ(dialogs.shown[1].title, c.box->title);
            EXPECT_EQ(dialogs.shown[1].text, c.box->text);
        }
    }
    for (const QString& request : net.corvane().requests())
        EXPECT_EQ(request, "POST /api/crear-actividad/") << "a redirect is never followed";
}

TEST_F(ClusterPageTest, TheRedrawKeepsTheScrollPositionAndTheSelectedSpots)
{
    std::vector<testnet::CorvaneSpot> spots;
    // Gives LU0AAA to LU39AAA, so before the change below the number in a callsign is also its
    // row.
    for (int i = 0; i < 40; ++i)
        spots.push_back(test::spot(QStringLiteral("LU%1AAA").arg(i).toUtf8().constData(), "net"));
    // Shown before it is filled, because the scroll bar needs a laid-out list to have a range; the
    // check on its maximum makes sure that position 10 can be reached.
    page->show();
    showSpots(spots);
    QTreeWidget* list = page->logCluster();
    ASSERT_EQ(list->topLevelItemCount(), 40);
    QScrollBar* scroll = list->verticalScrollBar();
    ASSERT_GT(scroll->maximum(), 10);
    scroll->setValue(10);
    // Makes row 17 both current and the only selected one. The next line adds row 15 to the
    // selection without moving the current item.
    list->setCurrentItem(list->topLevelItem(17), 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    list->topLevelItem(15)->setSelected(true);

    const auto selectedCalls = [&] {
        QStringList calls;
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            if (list->topLevelItem(row)->isSelected())
                calls << list->topLevelItem(row)->text(0);
        }
        return calls;
    };
    // The same feed again: nothing moves.
    page->redrawSpots();
    EXPECT_EQ(scroll->value(), 10);
    EXPECT_EQ(selectedCalls(), (QStringList{"LU15AAA", "LU17AAA"}));
    ASSERT_NE(list->currentItem(), nullptr);
    EXPECT_EQ(list->currentItem()->text(0), QStringLiteral("LU17AAA"));

    // A new spot on top and a selected one gone: the rest of the selection follows its spots.
    spots.erase(spots.begin() + 15);
    // LU17AAA moves up to row 16 by the removal and back to 17 by the insertion, while row 15 now
    // holds LU14AAA. Restoring the selection by row number would wrongly select LU14AAA as well.
    spots.insert(spots.begin(), test::spot("EA1NEW", "new"));
    net.corvane().setSpots(spots);
    // The number of spots is still 40, so the wait looks at the first callsign. value(0) gives an
    // empty spot if the feed has none.
    ASSERT_TRUE(test::waitFor([&] { return feed.activeSpots().value(0).callsign == QStringLiteral("EA1NEW"); }));
    page->redrawSpots();
    EXPECT_EQ(scroll->value(), 10);
    EXPECT_EQ(selectedCalls(), QStringList{"LU17AAA"});
    ASSERT_NE(list->currentItem(), nullptr);
    EXPECT_EQ(list->currentItem()->text(0), QStringLiteral("LU17AAA"));
    // The row number must lead to the same spot as the visible row, since the page looks spots up
    // by row.
    EXPECT_EQ(page->spotAt(list->indexOfTopLevelItem(list->currentItem())).callsign, QStringLiteral("LU17AAA"));
}
