// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Toast.h"
#include "config/IniDocument.h"
#include "config/Services.h"
#include "config/lang/Texts.h"
#include "logbook/Adif.h"
#include "logbook/LogbookDb.h"
#include "logbook/LogbookModel.h"
#include "logbook/ui/BandBox.h"
#include "logbook/ui/InformationDialog.h"
#include "logbook/ui/ContactsChart.h"
#include "logbook/ui/LogbookPage.h"
#include "logbook/ui/QsoDialog.h"
#include "support/LocalNetwork.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace quokka;
using Shown = quokka::test::ScriptedDialogs::Shown;

namespace {

// Drives the logbook page and its contact dialog without a user. Message boxes take scripted
// answers, the contact dialog is handed to a function set by the test, and uploads go to a server
// on the test's own local network. A test fills the database, starts a page on it, calls one of
// the page's actions and then compares the boxes shown, the toast, the selected row and the stored
// records. Answers and the dialog function must be set before the action, because the action uses
// them while it runs. Upload results arrive later, through the event loop.
LogRecord contact(const char* callsign, const char* date = "05/03/2024", const char* band = "2m",
                  const char* comment = "hi")
{
    LogRecord record;
    record.callsign = QString::fromLatin1(callsign);
    record.name = QStringLiteral("Op ") + record.callsign;
    record.date = QString::fromLatin1(date);
    record.time = QStringLiteral("14:07");
    record.band = QString::fromLatin1(band);
    record.comment = QString::fromLatin1(comment);
    // The dialog checks the frequency against the band. 420.000 suits 70cm, so a test that saves
    // with a third band has to set its own frequency.
    record.frequencyMhz = QString::fromLatin1(qstrcmp(band, "2m") == 0 ? "144.000" : "420.000");
    return record;
}

// Constructed before the fixture's Qt members, which need the application.
std::string currentTestName()
{
    // The suite is part of the name because two fixtures share this code, and a test name is
    // unique only within its suite.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string(info->test_suite_name()) + '.' + info->name();
}

// Turns the call that sets up the application into a member. As the first member of the fixture it
// runs before the toast and the network manager are built; SetUp() would be too late for them.
struct Application {
    Application() { test::ensureApplication(); }
};

class LogbookPageTest : public ::testing::Test {
protected:
    void SetUp() override { accounts.myCall = QStringLiteral("NOCALL"); }

    // Builds a page that is not started yet, with its three modal windows replaced: the contact
    // dialog, the file chooser and the result window. None of them can then block a test.
    std::unique_ptr<LogbookPage> makePage()
    {
        // The accounts are passed as a function, so what a test changes after the page is built
        // still reaches the next upload.
        auto page = std::make_unique<LogbookPage>(texts, dialogs, db, toast, [this] { return accounts; }, network,
                                                  UploadEndpoints::fromServices(Services::fromDocument(
                                                      IniDocument::parse(QString::fromUtf8(net.servicesSection())), {})));
        // Without a runner the dialog is counted and returns at once, unsaved, as if the user had
        // closed it.
        page->setDialogRunner([this](QsoDialog& dialog) {
            ++dialogRuns;
            if (runner)
                runner(dialog);
        });
        // An empty path means that the user cancelled, which is what a test gets until it sets
        // savePath.
        page->setSaveFileChooser([this](QWidget*) {
            ++chooserCalls;
            return savePath;
        });
        // The title ends in a space of its own, so the joined text reads "QRZ response QSO
        // uploaded ...".
        page->setInformationPresenter([this](const QString& title, const QString& text) { informed << title + text; });
        return page;
    }

    // A page started on a log that holds `records`.
    std::unique_ptr<LogbookPage> pageWith(const std::vector<LogRecord>& records)
    {
        // Existing rows are kept, so a second call in one test adds its records to those of the
        // first. The checks are EXPECT, because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(db.createIfMissing());
        for (const LogRecord& record : records)
            EXPECT_TRUE(db.insert(record));
        auto page = makePage();
        page->startUp();
        // Boxes shown while starting are dropped, so a test can compare the list with just what
        // its own actions caused.
        dialogs.shown.clear();
        return page;
    }

    // Returns the text of the toast on show, or an empty string when there is none. A toast stays
    // current between actions, so a test that expects no new one has to blank the old one first.
    QString toastText() const
    {
        const QWidget* window = toast.current();
        const QLabel* label = window ? window->findChild<QLabel*>() : nullptr;
        return label ? label->text() : QString();
    }

    QStringList callsigns()
    {
        QStringList calls;
        // The list is stored first, because looping directly over value() of a temporary optional
        // would read it after it is destroyed. It comes from the file, not from the page's model.
        const std::vector<LogRecord> records = db.records().value();
        for (const LogRecord& record : records)
            calls << record.callsign;
        return calls;
    }

    // Gives the texts of the boxes in the order shown. Errors and notices are in it as well as
    // questions.
    QStringList questions() const
    {
        QStringList texts;
        for (const Shown& shown : dialogs.shown)
            texts << shown.text;
        return texts;
    }

    Application application;
    QTemporaryDir home;
    LogbookDb db{LogbookDb::fileIn(QDir(home.path()).filePath(QStringLiteral("DATABASE")))};
    Texts texts{Texts::Language::English};
    test::ScriptedDialogs dialogs;
    Toast toast{nullptr};
    QNetworkAccessManager network;
    // eQSL and QRZ logbook of the test's own local network.
    test::LocalNetwork net{currentTestName().c_str()};
    // Refers into the network object above it, so it has to stay below that member.
    testnet::LogbookServices& server = net.logbook();
    UploadAccounts accounts;

    // Acts as the user while the contact dialog is open. The page's action returns only after it
    // has run, so it may capture the test's local variables.
    std::function<void(QsoDialog&)> runner;
    int dialogRuns = 0;
    QString savePath;
    int chooserCalls = 0;
    QStringList informed;
};

} // namespace

TEST_F(LogbookPageTest, FirstStartCreatesTheFileAndTheOldestRecordIsSelectedOnce)
{
    auto empty = makePage();
    empty->startUp();
    EXPECT_TRUE(db.exists());
    EXPECT_EQ(empty->model()->rowCount(), 0);
    EXPECT_TRUE(dialogs.shown.isEmpty());

    // The file was created by the first page, and this call puts three rows into it.
    auto page = pageWith({contact("EA1ABC"), contact("LU1XYZ"), contact("CX2AB")});
    EXPECT_EQ(page->model()->rowCount(), 3);
    EXPECT_EQ(page->selectedRow(), 0);
    // Rows follow the order of insertion, so the third record sits in row 2.
    EXPECT_EQ(page->model()->data(page->model()->index(2, LogbookModel::CallsignColumn)), QStringLiteral("CX2AB"));
    EXPECT_TRUE(page->logLogBook()->isColumnHidden(LogbookModel::CommentColumn));
    page->reloadRecords();
    EXPECT_EQ(page->selectedRow(), -1) << "later refills select nothing by themselves";
}

TEST_F(LogbookPageTest, AddPrefillsFromTheNewestRecordAndSelectsTheNewRow)
{
    auto page = pageWith({contact("EA1ABC", "01/01/2024", "2m", "old"), contact("LU1XYZ", "02/01/2024", "70cm", "73")});
    // Filled just before the dialog opens. The runner captures it by reference and reads it later.
    QDateTime before;
    runner = [&](QsoDialog& dialog) {
        const QDateTime after = QDateTime::currentDateTimeUtc();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Add to Logbook"));
        EXPECT_TRUE(dialog.callsignEdit()->text().isEmpty());
        // The clock may pass midnight or a full minute between the two readings, so the value of
        // either moment is accepted.
        EXPECT_TRUE(dialog.dateEdit()->text() == before.toString(QStringLiteral("dd/MM/yyyy"))
                    || dialog.dateEdit()->text() == after.toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_TRUE(dialog.timeEdit()->text() == before.toString(QStringLiteral("HH:mm"))
                    || dialog.timeEdit()->text() == after.toString(QStringLiteral("HH:mm")));
        // Band, frequency and comment come from LU1XYZ, the record added last, and not from the
        // selected first row.
        EXPECT_EQ(dialog.bandBox()->currentText(), QStringLiteral("70cm"));
        EXPECT_EQ(dialog.frequencyEdit()->text(), QStringLiteral("420.000"));
        EXPECT_EQ(dialog.commentEdit()->text(), QStringLiteral("73"));

        // Loose input on purpose: the blanks are trimmed, and the date and time are padded to
        // 01/02/2024 and 09:05 before they are stored.
        dialog.callsignEdit()->setText(QStringLiteral(" CX2AB "));
        dialog.dateEdit()->setText(QStringLiteral("1/2/2024"));
        dialog.timeEdit()->setText(QStringLiteral("9:5"));
        dialog.ok();
    };
    // One answer is enough. CX2AB is not in the log yet, so the question about an earlier contact
    // does not come up.
    dialogs.answers = {true};
    before = QDateTime::currentDateTimeUtc();
    page->addDialog();

    EXPECT_EQ(questions(), QStringList{"Do you confirm to save the data?"});
    EXPECT_EQ(page->model()->rowCount(), 3);
    EXPECT_EQ(page->selectedRow(), 2);
    EXPECT_EQ(toastText(), QStringLiteral("The record was added"));
    const LogRecord stored = db.newestRecord().value();
    EXPECT_EQ(stored.callsign, QStringLiteral("CX2AB"));
    EXPECT_EQ(stored.date, QStringLiteral("01/02/2024"));
    EXPECT_EQ(stored.time, QStringLiteral("09:05"));
    // The ADIF form depends on that padding: 01/02/2024 becomes 20240201 and 09:05 becomes 0905.
    EXPECT_EQ(adif::qsoDate(stored.date) + adif::timeOn(stored.time), QStringLiteral("202402010905"));
}

TEST_F(LogbookPageTest, DuplicateQuestionShowsTheEarliestContactAndNoChangesNothing)
{
    auto page = pageWith({contact("EA1ABC", "01/01/2024", "70cm"), contact("EA1ABC", "02/02/2024", "2m")});
    // Of the two contacts with EA1ABC the question quotes the first one stored, on 70cm, though
    // the later one is nearer in time.
    const QString question = QStringLiteral("There is already a registered contact with the station EA1ABC\n\n"
                                            "Fecha: 01/01/2024\nHora: 14:07\nBanda: 70cm\n\n¿ Desea continuar ?");
    runner = [&](QsoDialog& dialog) {
        // The callsign is all that has to be typed here, since the other required fields are
        // already filled in.
        dialog.callsignEdit()->setText(QStringLiteral("EA1ABC"));
        dialog.commentEdit()->setText(QStringLiteral("again"));
        dialogs.answers = {false};
        dialog.ok();
        EXPECT_FALSE(dialog.saved());
        // Rejected is also the result of a dialog that was not closed yet, so this shows that ok()
        // did not accept it.
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(dialog.commentEdit()->text(), QStringLiteral("again")) << "the typed values stay";
        EXPECT_EQ(questions(), QStringList{question});
        dialog.cancel();
    };
    page->addDialog();
    EXPECT_EQ(callsigns(), (QStringList{"EA1ABC", "EA1ABC"}));
    EXPECT_TRUE(toastText().isEmpty());

    dialogs.shown.clear();
    runner = [&](QsoDialog& dialog) {
        dialog.callsignEdit()->setText(QStringLiteral("EA1ABC"));
        dialogs.answers = {true, false}; // go on, but do not save
        dialog.ok();
        EXPECT_FALSE(dialog.saved());
        // A second ok() starts again from the first question: the earlier yes to the duplicate is
        // not remembered. Two attempts with two questions each make the four boxes checked below.
        dialogs.answers = {true, true};
        dialog.ok();
        EXPECT_TRUE(dialog.saved());
    };
    page->addDialog();
    EXPECT_EQ(questions(), (QStringList{question, "Do you confirm to save the data?", question,
                                        "Do you confirm to save the data?"}));
    EXPECT_EQ(callsigns().size(), 3);
}

TEST_F(LogbookPageTest, EditKeepsTheEditedRowSelectedAndNeverAsksAboutDuplicates)
{
    auto page = pageWith({contact("EA1ABC"), contact("LU1XYZ", "02/02/2024", "70cm", "x"), contact("CX2AB")});
    // With three rows, -2 counts back from the end: 3 - 2 = 1, the row of LU1XYZ.
    page->selectItemBook(LogbookPage::SelectMode::Bottom, -2);
    ASSERT_EQ(page->selectedRow(), 1);

    runner = [](QsoDialog& dialog) { dialog.cancel(); };
    page->editDialog();
    EXPECT_EQ(page->selectedRow(), 1);
    EXPECT_TRUE(toastText().isEmpty());

    runner = [&](QsoDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Edit a record"));
        EXPECT_EQ(dialog.fields().callsign, QStringLiteral("LU1XYZ"));
        EXPECT_EQ(dialog.dateEdit()->text(), QStringLiteral("02/02/2024"));
        EXPECT_EQ(dialog.bandBox()->currentText(), QStringLiteral("70cm"));
        EXPECT_EQ(dialog.commentEdit()->text(), QStringLiteral("x"));
        dialog.callsignEdit()->setText(QStringLiteral("EA1ABC")); // another record's station
        dialog.nameEdit()->setText(QStringLiteral("Ana"));
        // A single answer is scripted, for the save question. EA1ABC is already in the log, yet no
        // question about it may appear.
        dialogs.answers = {true};
        dialog.ok();
    };
    page->editDialog();
    EXPECT_EQ(questions(), QStringList{"Do you confirm to save the data?"});
    EXPECT_EQ(page->selectedRow(), 1);
    EXPECT_EQ(toastText(), QStringLiteral("The record was updated"));
    EXPECT_EQ(callsigns(), (QStringList{"EA1ABC", "EA1ABC", "CX2AB"}));
    // LU1XYZ was the second insert, so its id is 2. The edit changed that row in place and did not
    // add a new one.
    EXPECT_EQ(db.record(2)->name, QStringLiteral("Ana"));
}

TEST_F(LogbookPageTest, RemoveSelectsTheFollowingRecord)
{
    auto page = pageWith({contact("EA1ABC"), contact("LU1XYZ"), contact("CX2AB")});
    // Here 1 leads to row 1, LU1XYZ, as the deletion below shows.
    page->selectItemBook(LogbookPage::SelectMode::Bottom, 1);

    dialogs.answers = {false};
    page->delDialog();
    EXPECT_EQ(questions(), QStringList{"Do you confirm deleting the record?"});
    EXPECT_EQ(callsigns().size(), 3);
    EXPECT_TRUE(toastText().isEmpty());

    dialogs.answers = {true};
    page->delDialog();
    EXPECT_EQ(callsigns(), (QStringList{"EA1ABC", "CX2AB"}));
    EXPECT_EQ(page->selectedRow(), 1);
    // CX2AB keeps its id 3 and moves up into row 1, so the selection stays on the same row number
    // but on another record.
    EXPECT_EQ(page->model()->recordId(1), 3);
    EXPECT_EQ(toastText(), QStringLiteral("The record was deleted"));

    dialogs.answers = {true};
    page->delDialog();
    EXPECT_EQ(callsigns(), QStringList{"EA1ABC"});
    // Row 1 no longer exists after this removal, and the selection does not fall back to the row
    // above.
    EXPECT_EQ(page->selectedRow(), -1) << "the last row was removed";

    dialogs.shown.clear();
    page->delDialog();
    page->editDialog();
    EXPECT_TRUE(dialogs.shown.isEmpty()) << "nothing selected: nothing happens";
    EXPECT_EQ(dialogRuns, 0);
}

TEST_F(LogbookPageTest, NewClearsTheLogAndIdsGoOnRising)
{
    auto page = pageWith({contact("EA1ABC"), contact("LU1XYZ")});
    dialogs.answers = {false};
    page->newDialog();
    EXPECT_EQ(questions(), QStringList{"Do you confirm deleting all records?"});
    EXPECT_EQ(page->model()->rowCount(), 2);
    EXPECT_TRUE(toastText().isEmpty());

    dialogs.answers = {true};
    page->newDialog();
    EXPECT_EQ(page->model()->rowCount(), 0);
    EXPECT_EQ(toastText(), QStringLiteral("All records were deleted"));

    dialogs.shown.clear();
    page->newDialog();
    EXPECT_TRUE(dialogs.shown.isEmpty()) << "an empty list asks nothing";

    // With the log empty there is no earlier record to take a band and frequency from, so the
    // runner types them.
    runner = [&](QsoDialog& dialog) {
        dialog.callsignEdit()->setText(QStringLiteral("CX2AB"));
        dialog.bandBox()->setEditText(QStringLiteral("2m"));
        dialog.frequencyEdit()->setText(QStringLiteral("144.000"));
        dialogs.answers = {true};
        dialog.ok();
    };
    page->addDialog();
    // Ids 1 and 2 were used before the log was cleared. The counter goes on to 3.
    EXPECT_EQ(page->model()->recordId(0), 3);
    EXPECT_EQ(page->selectedRow(), 0);
}

TEST_F(LogbookPageTest, QuickAddsFillTheStationAndSkipTheOwnCallsign)
{
    auto page = pageWith({contact("EA1ABC")});
    QStringList opened;
    runner = [&](QsoDialog& dialog) {
        opened << dialog.callsignEdit()->text() + '/' + dialog.nameEdit()->text();
        EXPECT_EQ(dialog.frequencyEdit()->text(), QStringLiteral("144.000"));
        dialogs.answers = {true};
        dialog.ok();
    };
    // An empty callsign, the own one and one of blanks must all end before a dialog is opened.
    page->clickAddLogbook(QString(), QStringLiteral("x"));
    page->clickAddLogbook(QStringLiteral("NOCALL"), QStringLiteral("me"));
    page->quickAdd(QStringLiteral("   "), QString());
    EXPECT_EQ(dialogRuns, 0);

    page->clickAddLogbook(QStringLiteral("LU1XYZ"), QStringLiteral("Juan"));
    page->quickAdd(QStringLiteral(" NOCALL "), QString()); // the menu entry takes any callsign
    // The blanks around NOCALL are gone by the time the dialog shows it, and the missing name
    // leaves the part after the slash empty.
    EXPECT_EQ(opened, (QStringList{"LU1XYZ/Juan", "NOCALL/"}));
    EXPECT_EQ(callsigns(), (QStringList{"EA1ABC", "LU1XYZ", "NOCALL"}));
    EXPECT_EQ(page->selectedRow(), 2);
    EXPECT_EQ(toastText(), QStringLiteral("The record was added"));
}

TEST_F(LogbookPageTest, AdifExportWritesTheFileAndSaysWhere)
{
    auto page = pageWith({});
    page->adifDialog();
    EXPECT_EQ(chooserCalls, 0) << "an empty list exports nothing";

    page = pageWith({contact("EA1ABC"), contact("LU1XYZ", "02/02/2024", "70cm", "")});
    page->adifDialog(); // cancelled: no path
    EXPECT_TRUE(toastText().isEmpty());

    savePath = QDir(home.path()).filePath(QStringLiteral("log.adi"));
    // The old content is long, so anything the export failed to cut off would show up in the
    // comparison with the expected text.
    QFile stale(savePath);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write(QByteArray(5000, 'x'));
    stale.close();
    page->adifDialog();
    QFile written(savePath);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), adif::adifFileText(QStringLiteral("NOCALL"), db.records().value(), adif::Kind::File).toUtf8());
    // The path is shown with backslashes on whatever platform the test runs.
    EXPECT_EQ(toastText(), QStringLiteral("The ADIF file was created in ") + QString(savePath).replace('/', '\\'));

    // Blanks the toast of the successful export. Without this the check for no toast would find
    // the old text.
    toast.showToast(QString(), Qt::blue, 0);
    savePath = QDir(home.path()).filePath(QStringLiteral("missing/dir/log.adi"));
    page->adifDialog();
    EXPECT_TRUE(toastText().isEmpty()) << "a file that cannot be written gets no toast";

    // An export that cannot read the log leaves the earlier file as it was.
    savePath = QDir(home.path()).filePath(QStringLiteral("log.adi"));
    const QByteArray before = [&] {
        QFile file(savePath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    ASSERT_FALSE(before.isEmpty());
    // With the file gone the records cannot be read. That must not be taken for an empty log, or
    // the good export would be replaced by one without contacts.
    ASSERT_TRUE(QFile::remove(db.file()));
    page->adifDialog();
    QFile kept(savePath);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), before);
    EXPECT_TRUE(toastText().isEmpty());
}

TEST_F(LogbookPageTest, TheChartCountsTheListAsItIsNow)
{
    auto page = pageWith({contact("EA1ABC"), contact("LU1XYZ", "02/02/2024", "70cm", "")});
    QPushButton* chartButton = nullptr;
    // Found by its label, so the page needs no accessor for the button. The label comes from the
    // same text table that the page was given.
    for (QPushButton* button : page->findChildren<QPushButton*>())
        chartButton = button->text() == texts("BTN_LOG_CHART") ? button : chartButton;
    ASSERT_TRUE(chartButton);
    chartButton->click();
    // The click has returned while the window is still open, so it can be looked up as a child of
    // the page and examined.
    auto* dialog = page->findChild<ContactsChartDialog*>();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), texts("LOG_CHART_TITLE"));
    // The record's date 02/02/2024 is counted under the key 2024-02.
    EXPECT_EQ(dialog->chart()->counts().count(QStringLiteral("2024-02"), QStringLiteral("70cm")), 1);
    dialog->close();
}

TEST_F(LogbookPageTest, UploadsCheckTheAccountsFirst)
{
    auto page = pageWith({});
    page->eqslDialog();
    page->qrzDialog();
    // The log is empty here and the errors still appear, so the accounts are checked before the
    // number of records.
    EXPECT_EQ(questions(), (QStringList{"The eQSL username and password are not configured.",
                                        "The QRZ username, password and API Key are not configured."}));
    EXPECT_EQ(dialogs.shown[0].kind, Shown::Error);

    accounts.eqslUser = accounts.eqslPassword = accounts.qrzUser = accounts.qrzPassword = QStringLiteral("abcd");
    accounts.qrzApiKeyField = accounts.qrzApiKeySaved = QStringLiteral("ABCD-EFGH-IJ");
    dialogs.shown.clear();
    page->eqslDialog();
    page->qrzDialog();
    EXPECT_TRUE(dialogs.shown.isEmpty()) << "an empty log: nothing to ask";

    page = pageWith({contact("EA1ABC")});
    dialogs.answers = {false, false};
    page->eqslDialog();
    page->qrzDialog();
    EXPECT_EQ(questions(), (QStringList{"Do you confirm to upload the contacts to eQSL?",
                                        "Do you confirm to upload the contacts to QRZ?"}));
    // A request would only leave once the event loop runs. Without this wait a count of 0 would
    // prove nothing.
    test::processEventsFor(100);
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(LogbookPageTest, UploadsShowWhatTheServicesAnswer)
{
    accounts.eqslUser = accounts.eqslPassword = accounts.qrzUser = accounts.qrzPassword = QStringLiteral("abcd");
    accounts.qrzApiKeyField = QStringLiteral("FIELD-KEY-123");
    accounts.qrzApiKeySaved = QStringLiteral("SAVED-KEY-456");
    accounts.eqslQthNickname = QStringLiteral("Home");
    auto page = pageWith({contact("EA1ABC", "05/03/2024", "2m", "a&b #1"), contact("LU1XYZ")});

    // The answer is queued before the upload starts, so it is ready when the request arrives.
    server.queueEqsl(testnet::ServiceAnswer::reply(200, "<html><body>Result: 2 out of 2 records added</body></html>"));
    dialogs.answers = {true};
    page->eqslDialog();
    ASSERT_TRUE(test::waitFor([&] { return !informed.isEmpty(); }));
    // The HTML tags of the answer are removed, and what remains is shown as plain text.
    EXPECT_EQ(informed, QStringList{"eQSL response Result: 2 out of 2 records added"});
    const auto query = server.requests().at(0).queryFields();
    // The message "a&b #1" has 6 characters, as its length field says. The & and # would end a
    // query field or the query itself if they were not encoded, so finding them here proves the
    // encoding. The nickname goes in just before the end of the record.
    EXPECT_TRUE(testnet::RecordedRequest::field(query, QStringLiteral("ADIFData")).contains(QStringLiteral("<qslmsg:6>a&b #1<APP_EQSL_QTH_NICKNAME:4>Home <eor>\n")));

    // A wrong key: one box per record, one after the other, and no result window.
    informed.clear();
    dialogs.shown.clear();
    server.queueQrz(testnet::ServiceAnswer::reply(200, "STATUS=AUTH&REASON=invalid%20api%20key"));
    server.queueQrz(testnet::ServiceAnswer::reply(200, "STATUS=AUTH&REASON=invalid%20api%20key"));
    dialogs.answers = {true};
    page->qrzDialog();
    // The three boxes are the question and one error for each record. The three requests are one
    // to eQSL, which carried both records together, and two to QRZ, one per record.
    ASSERT_TRUE(test::waitFor([&] { return dialogs.shown.size() == 3 && server.requestCount() == 3; }));
    test::processEventsFor(100);
    EXPECT_EQ(dialogs.shown[1].title, QStringLiteral("Error QRZ"));
    // The box has a text of its own for a refused key and does not repeat the reason sent by the
    // service.
    EXPECT_EQ(questions().mid(1), (QStringList{"The API key configured is not correct.", "The API key configured is not correct."}));
    EXPECT_TRUE(informed.isEmpty());
    // Request 0 went to eQSL, so 1 is the first one to QRZ. The key sent is the saved one, even
    // though the field holds another.
    EXPECT_EQ(testnet::RecordedRequest::field(server.requests().at(1).bodyFields(), QStringLiteral("KEY")),
              QStringLiteral("SAVED-KEY-456"));

    server.queueQrz(testnet::ServiceAnswer::reply(200, "STATUS=OK&LOGID=11"));
    server.queueQrz(testnet::ServiceAnswer::reply(200, "STATUS=OK&LOGID=12"));
    dialogs.answers = {true};
    page->qrzDialog();
    ASSERT_TRUE(test::waitFor([&] { return !informed.isEmpty(); }));
    // Successes are gathered, one line per record, and shown in one window after the last answer.
    EXPECT_EQ(informed, QStringList{"QRZ response QSO uploaded to QRZ (LOGID 11)\nQSO uploaded to QRZ (LOGID 12)\n"});
}

TEST_F(LogbookPageTest, AnEqslFailureIsShownInABox)
{
    accounts.eqslUser = accounts.eqslPassword = QStringLiteral("abcd");
    auto page = pageWith({contact("EA1ABC"), contact("LU1XYZ")});
    server.queueEqsl(testnet::ServiceAnswer::reply(500, "<p>oops</p>"));
    dialogs.answers = {true};
    page->eqslDialog();
    // Box 0 is the question before the upload, so the failure is box 1.
    ASSERT_TRUE(test::waitFor([&] { return dialogs.shown.size() == 2; }));
    EXPECT_EQ(dialogs.shown[1].kind, Shown::Error);
    EXPECT_EQ(dialogs.shown[1].title, QStringLiteral("Error eQSL"));
    // Both contacts travel in the one request that failed, so the count of uploaded ones is 0 of
    // 2. The body of the error page is left out.
    EXPECT_EQ(dialogs.shown[1].text, QStringLiteral("The upload to eQSL failed: eQSL answered with HTTP status 500\n"
                                                    "Contacts uploaded before the failure: 0/2"));
    EXPECT_TRUE(informed.isEmpty());
}

// Reuses the fixture without building a page, because the dialog works on the database directly.
// The database has to exist beforehand, since saving into a missing file fails.
class QsoDialogTest : public LogbookPageTest {
protected:
    void SetUp() override
    {
        LogbookPageTest::SetUp();
        ASSERT_TRUE(db.createIfMissing());
    }
};

TEST_F(QsoDialogTest, FailedChecksShowTheirBoxAndFocusTheirField)
{
    QsoDialog dialog(texts, dialogs, db, QStringLiteral("Add to Logbook"));
    dialog.show();
    // Qt gives keyboard focus only to a widget in the active window, so the focus checks have to
    // wait for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(QApplication::focusWidget(), dialog.callsignEdit());

    // One step of the sequence: the field to change, its new value, the box expected and the
    // widget that should have the focus afterwards.
    struct Case {
        const char* field;
        const char* value;
        const char* box;
        QWidget* focus;
    };
    // The cases build on each other, since a value stays in its field for the ones that follow.
    // That shows the order of the checks: callsign, date, time, band, frequency. A time of 24:00
    // still gives the date box while the date is 30/02/2024, and the time is reported once the
    // date is 29/02/2024, which exists in a leap year. Moving a case changes what the later ones
    // meet.
    const Case cases[] = {
        {"callsign", "EA1", "You did not enter the callsign or it is incomplete", dialog.callsignEdit()},
        {"callsign", "EA1A", "The date entered is not valid", dialog.dateEdit()}, // the date is the next check
        {"date", "30/02/2024", "The date entered is not valid", dialog.dateEdit()},
        {"time", "24:00", "The date entered is not valid", dialog.dateEdit()},
        {"date", "29/02/2024", "The time entered is not valid", dialog.timeEdit()},
        {"time", "12:30:00", "The time entered is not valid", dialog.timeEdit()},
        {"time", "23:59", "Enter the band", dialog.bandBox()},
        {"band", "6m", "Enter the frequency", dialog.frequencyEdit()},
        {"band", "2 m", "This is no ADIF band; enter one such as 2m or 70cm", dialog.bandBox()},
        {"band", "2m", "Enter the frequency", dialog.frequencyEdit()},
        {"frequency", "144.8 MHz", "The frequency must be a number of MHz, such as 144.800", dialog.frequencyEdit()},
        {"frequency", "432,100", "The frequency lies outside the band", dialog.frequencyEdit()},
    };
    // A new dialog comes with values filled in, which would let the first checks pass too early.
    dialog.dateEdit()->clear();
    dialog.timeEdit()->clear();
    dialog.bandBox()->setEditText(QString());
    dialog.frequencyEdit()->clear();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + "=" + c.value);
        const QString value = QString::fromUtf8(c.value);
        if (qstrcmp(c.field, "callsign") == 0)
            dialog.callsignEdit()->setText(value);
        else if (qstrcmp(c.field, "date") == 0)
            dialog.dateEdit()->setText(value);
        else if (qstrcmp(c.field, "time") == 0)
            dialog.timeEdit()->setText(value);
        else if (qstrcmp(c.field, "frequency") == 0)
            dialog.frequencyEdit()->setText(value);
        else
            dialog.bandBox()->setEditText(value);
        // Puts the focus elsewhere first, so that finding it on the expected field is the work of
        // the failed check.
        dialog.callsignEdit()->setFocus();
        dialogs.shown.clear();
        dialog.ok();
        // Exactly one box: the first failed check ends ok(), and the later fields are not looked
        // at.
        ASSERT_EQ(dialogs.shown.size(), 1);
        EXPECT_EQ(dialogs.shown[0].kind, Shown::Info);
        EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("Logbook"));
        EXPECT_EQ(dialogs.shown[0].text, QString::fromUtf8(c.box));
        // The band box is editable, so the focus may be on the box or on the line edit inside it.
        EXPECT_EQ(QApplication::focusWidget() == c.focus
                      || (c.focus == dialog.bandBox() && QApplication::focusWidget() == dialog.bandBox()->lineEdit()),
                  true);
        EXPECT_TRUE(dialog.isVisible());
    }
    EXPECT_TRUE(db.records().value().empty());

    // A decimal comma is a frequency like any other, saved with the point.
    dialog.frequencyEdit()->setText(QStringLiteral("144,800"));
    // The last values from the table, EA1A, 29/02/2024, 23:59 and 2m, are valid by now, so only
    // the frequency had to be put right. With no earlier contact stored, one answer is enough.
    dialogs.answers = {true};
    dialog.ok();
    ASSERT_EQ(db.records().value().size(), 1u);
    EXPECT_EQ(db.records().value()[0].frequencyMhz, QStringLiteral("144.800"));
}

TEST_F(QsoDialogTest, BandPickedFromTheListSetsItsFrequencyTypingDoesNot)
{
    QsoDialog dialog(texts, dialogs, db, QStringLiteral("Add to Logbook"));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    BandBox* band = dialog.bandBox();

    // Chooses a band as a user does, through the open list and the Return key. Qt tells such a
    // choice apart from an index set by code, so setting the index directly would not test the
    // same thing.
    const auto pick = [&](const QString& text) {
        band->showPopup();
        QAbstractItemView* list = band->view();
        list->setCurrentIndex(band->model()->index(band->findText(text), 0));
        QTest::keyClick(list, Qt::Key_Return);
        test::processEventsFor(20);
    };
    pick(QStringLiteral("70cm"));
    EXPECT_EQ(band->currentText(), QStringLiteral("70cm"));
    EXPECT_EQ(dialog.frequencyEdit()->text(), QStringLiteral("420.000"));
    EXPECT_EQ(dialog.focusWidget(), dialog.frequencyEdit());
    pick(QStringLiteral("2m"));
    // A second choice replaces the 420.000 set by the first, even though the field was no longer
    // empty.
    EXPECT_EQ(dialog.frequencyEdit()->text(), QStringLiteral("144.000"));

    // Differs from the 144.000 that 2m brings, so any automatic change would be noticed.
    dialog.frequencyEdit()->setText(QStringLiteral("145.500"));
    band->setFocus();
    // Selected first, so that the typed text replaces 2m and is not added to it.
    band->lineEdit()->selectAll();
    QTest::keyClicks(band->lineEdit(), QStringLiteral("70cm"));
    QTest::keyClick(band->lineEdit(), Qt::Key_Return);
    // Leaving the box is one more moment at which a typed band could be taken for a chosen one,
    // after the typing and the Return key.
    dialog.commentEdit()->setFocus();
    test::processEventsFor(20);
    EXPECT_EQ(band->currentText(), QStringLiteral("70cm"));
    EXPECT_EQ(dialog.frequencyEdit()->text(), QStringLiteral("145.500"));
    EXPECT_TRUE(dialog.isVisible()) << "Return saves nothing behind the operator's back";
}

TEST_F(QsoDialogTest, CallsignIsUpperCasedAndEscapeCancels)
{
    QsoDialog dialog(texts, dialogs, db, QStringLiteral("Add to Logbook"));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // Real key presses, so the text passes through the field's own input handling one character at
    // a time.
    QTest::keyClicks(dialog.callsignEdit(), QStringLiteral("ea1abc"));
    EXPECT_EQ(dialog.callsignEdit()->text(), QStringLiteral("EA1ABC"));
    // Escape is pressed in a field other than the callsign, to show that it closes the dialog from
    // there too.
    dialog.frequencyEdit()->setFocus();
    QTest::keyClick(dialog.frequencyEdit(), Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.saved());
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_TRUE(db.records().value().empty());
}

TEST_F(QsoDialogTest, AFailedSaveKeepsTheDialogAndWhatWasTyped)
{
    QsoDialog dialog(texts, dialogs, db, QStringLiteral("Add to Logbook"));
    dialog.show();
    dialog.callsignEdit()->setText(QStringLiteral("EA1ABC"));
    dialog.bandBox()->setEditText(QStringLiteral("2m"));
    dialog.frequencyEdit()->setText(QStringLiteral("144.000"));
    dialog.commentEdit()->setText(QStringLiteral("first contact"));
    ASSERT_TRUE(QFile::remove(db.file())); // the file went away (a removed stick, a cleaned folder)
    // Agrees to the save, so that the dialog gets as far as writing to the missing file.
    dialogs.answers = {true};
    dialog.ok();
    // The save question and the error are the only boxes. Looking for an earlier contact cannot
    // work without the file either, but it adds no box of its own.
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(dialogs.shown[1].kind, Shown::Error);
    // Only the beginning is compared, because the text may go on with the database's own message.
    EXPECT_TRUE(dialogs.shown[1].text.startsWith(texts("LOGBOOK_DB_ERROR")));
    EXPECT_FALSE(dialog.saved());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.commentEdit()->text(), QStringLiteral("first contact"));
    EXPECT_FALSE(db.exists()) << "no empty database is made up in its place";
}

TEST_F(QsoDialogTest, InformationDialogShowsTheWholeAnswer)
{
    const QString text = QStringLiteral("QSO uploaded to QRZ (LOGID 1)\nQRZ has send the following reason:x\n");
    InformationDialog info(texts, QStringLiteral("QRZ response "), text);
    EXPECT_EQ(info.windowTitle(), QStringLiteral("QRZ response "));
    // The line breaks come through unchanged, including the last one, so an answer about several
    // records keeps one line for each.
    EXPECT_EQ(info.textArea()->toPlainText(), text);
    EXPECT_TRUE(info.textArea()->isReadOnly());
}
