// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/ui/LogbookPage.h"

#include "shell/Dialogs.h"
#include "shell/Toast.h"
#include "config/lang/Texts.h"
#include "logbook/ui/ContactsChart.h"
#include "logbook/Adif.h"
#include "logbook/AdifExport.h"
#include "logbook/EqslUpload.h"
#include "logbook/LogbookDb.h"
#include "logbook/LogbookModel.h"
#include "logbook/QrzUpload.h"
#include "logbook/ui/InformationDialog.h"
#include "logbook/ui/QsoDialog.h"

#include <QFileDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QTreeView>
#include <QtDebug>
#include <algorithm>
#include <iterator>

namespace quokka {
namespace {

// Shows the logbook as a list with a column of buttons and carries out what they ask for: adding,
// editing and deleting contacts, exporting, uploading and charting. Changes go to the database
// first; reloadRecords() then refills the model from it, and the row is selected again afterwards.
// Exports and uploads read the records from the database, and the list only tells them whether
// there is anything to send. The uploads run on after the button's method has returned and report
// back through queued signals.
constexpr int kRowHeight = 25;
constexpr int kVisibleRows = 12;
// One width for each visible column, in the order of the model: call, name, date, time, band.
constexpr int kColumnWidths[] = {115, 180, 100, 60, 80};

const QColor kBlue(Qt::blue);
const QColor kRed(Qt::red);

// An empty string means the choice was cancelled. A name typed without an extension gets the
// default one: "log" becomes "log.adi".
QString chooseAdifFile(QWidget* parent, const Texts& texts)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({texts("FILES_ADI"), texts("FILES_ADIF"), texts("FILES_ALL")});
    dialog.setDefaultSuffix(QStringLiteral("adi"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

} // namespace

// Dialogs, database, toast and network are kept as references and must outlive the page. The
// layout has to exist before buildButtons() runs, since that method adds to it.
LogbookPage::LogbookPage(const Texts& texts, Dialogs& dialogs, LogbookDb& db, Toast& toast, AccountsProvider accounts,
                         QNetworkAccessManager& network, UploadEndpoints endpoints, QWidget* parent)
    : QWidget(parent)
    , texts_(texts)
    , dialogs_(dialogs)
    , db_(db)
    , toast_(toast)
    , accounts_(std::move(accounts))
    , network_(network)
    , endpoints_(std::move(endpoints))
{
    setObjectName(QStringLiteral("logbookPage"));
    model_ = new LogbookModel({texts_("TXT_LOG_CALL"), texts_("TXT_LOG_NAME"), texts_("TXT_LOG_DATE"),
                               texts_("TXT_LOG_TIME"), texts_("TXT_LOG_BAND")},
                              this);

    view_ = new QTreeView(this);
    view_->setObjectName(QStringLiteral("logLogBook"));
    view_->setModel(model_);
    view_->setRootIsDecorated(false);
    view_->setItemsExpandable(false);
    view_->setUniformRowHeights(true); // what keeps a refill of 100 000 rows quick
    view_->setAllColumnsShowFocus(true);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setFocusPolicy(Qt::StrongFocus);
    // Its look (colours, 25-pixel rows, yellow selection) comes from the window-wide styles.
    view_->header()->setStretchLastSection(false);
    view_->header()->setSectionsMovable(false);
    view_->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The historic widths, widened where the date or the time would not fit in the list's font.
    view_->ensurePolished();
    // Measured only after ensurePolished(), so that a font set by a style sheet is the one that
    // counts.
    const QFontMetrics metrics = view_->fontMetrics();
    int widths[std::size(kColumnWidths)];
    std::copy(std::begin(kColumnWidths), std::end(kColumnWidths), widths);
    // The 12 extra pixels leave room around the text: if the date takes 95 pixels, the column
    // grows from 100 to 107.
    widths[LogbookModel::DateColumn] =
        std::max(widths[LogbookModel::DateColumn], metrics.horizontalAdvance(QStringLiteral("00/00/0000")) + 12);
    widths[LogbookModel::TimeColumn] =
        std::max(widths[LogbookModel::TimeColumn], metrics.horizontalAdvance(QStringLiteral("00:00")) + 12);
    int width = 0;
    for (int column = 0; column < int(std::size(widths)); ++column) {
        view_->setColumnWidth(column, widths[column]);
        width += widths[column];
    }
    view_->setColumnHidden(LogbookModel::CommentColumn, true);
    // Twelve rows of 25 pixels plus 32 give a height of 332. Unwidened columns add up to 535, so
    // the view is then 557 wide. The extra pixels leave room beyond the cells.
    view_->setFixedSize(width + 22, kRowHeight * kVisibleRows + 32);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(view_, 0, Qt::AlignTop);
    buildButtons();

    // The page opens these blocking windows only through function members, so replacing a member
    // changes what is opened without touching the methods that use it.
    runDialog_ = [](QsoDialog& dialog) { dialog.exec(); };
    chooseFile_ = [this](QWidget* parent) { return chooseAdifFile(parent, texts_); };
    showInformation_ = [this](const QString& title, const QString& text) {
        InformationDialog dialog(texts_, title, text, this);
        dialog.exec();
    };
}

LogbookPage::~LogbookPage() = default;

void LogbookPage::buildButtons()
{
    struct ButtonEntry {
        QString label;
        int y;
        bool green;
        void (LogbookPage::*action)();
    };
    // The y values are fixed pixel positions inside the column. The column height of 345 set below
    // has to grow with a button placed under the last one at 305.
    const ButtonEntry entries[] = {
        {texts_("BTN_LOG_ADD"), 15, false, &LogbookPage::addDialog},
        {texts_("BTN_LOG_EDIT"), 55, false, &LogbookPage::editDialog},
        {texts_("BTN_LOG_DEL"), 95, false, &LogbookPage::delDialog},
        {texts_("BTN_LOG_NEW"), 135, false, &LogbookPage::newDialog},
        {QStringLiteral("ADIF"), 180, true, &LogbookPage::adifDialog},
        {QStringLiteral("eQSL"), 220, true, &LogbookPage::eqslDialog},
        {QStringLiteral("QRZ"), 260, true, &LogbookPage::qrzDialog},
        {texts_("BTN_LOG_CHART"), 305, false, &LogbookPage::chartDialog},
    };
    auto* column = new QWidget(this);
    column->setObjectName(QStringLiteral("logbookButtons"));
    int width = 0;
    for (const ButtonEntry& entry : entries) {
        auto* button = new QPushButton(entry.label, column);
        QString style = QStringLiteral("font: bold 12pt \"Helvetica\";");
        if (entry.green)
            style += QStringLiteral(" color: white; background-color: green;");
        button->setStyleSheet(style);
        button->move(0, entry.y);
        // Each button first takes its natural width so that the widest can be found; the second
        // loop then gives that width to all of them, whatever the language of the labels.
        button->adjustSize();
        width = std::max(width, button->width());
        connect(button, &QPushButton::clicked, this, entry.action);
    }
    for (auto* button : column->findChildren<QPushButton*>())
        button->resize(width, button->height());
    column->setFixedSize(width, 345);
    // The cast relies on the constructor having installed a QHBoxLayout on this page.
    static_cast<QHBoxLayout*>(layout())->addWidget(column, 0, Qt::AlignTop);
    static_cast<QHBoxLayout*>(layout())->addStretch();
}

void LogbookPage::startUp()
{
    // After a failed creation the error is shown and the list is still read.
    if (!db_.createIfMissing())
        reportDatabaseError();
    reloadRecords();
}

void LogbookPage::reloadRecords()
{
    if (!model_->refill(db_)) {
        // The list keeps what it showed; the operator is told the file could not be read.
        reportDatabaseError();
        return;
    }
    // This asks for the first row in Initial mode, which has an effect only once; later refills
    // leave the selection to the caller.
    selectItemBook(SelectMode::Initial, 0);
}

void LogbookPage::selectItemBook(SelectMode mode, int position)
{
    const int rows = model_->rowCount();
    // Negative positions count from the end: with 10 rows, -1 gives row 9. In an empty list it
    // gives -1, which the range check turns away.
    const int row = position < 0 ? rows + position : position;
    if (row < 0 || row >= rows)
        return;
    // The flag is set only after the range check, so an empty first fill does not use it up: the
    // first row is selected as soon as there is one. After that, a refill no longer takes the
    // focus in this mode.
    if (mode == SelectMode::Initial) {
        if (firstRowShown_)
            return;
        firstRowShown_ = true;
    }
    selectRow(row);
    view_->setFocus();
}

void LogbookPage::selectRow(int row)
{
    // Callers may pass a row number from before a refill; one that no longer exists is ignored.
    if (row < 0 || row >= model_->rowCount())
        return;
    const QModelIndex index = model_->index(row, 0);
    view_->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view_->scrollTo(index);
}

int LogbookPage::selectedRow() const
{
    // The view allows a single selected row, so the first entry is the selection, and -1 stands
    // for none.
    const QModelIndexList rows = view_->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.constFirst().row();
}

bool LogbookPage::runQsoDialog(const QString& title, std::optional<qint64> editId, std::optional<QString> callsign,
                               std::optional<QString> name)
{
    // Without an editId the dialog makes a new contact. It lives only in this method, so whether
    // it saved is read before it goes out of scope, and the callers reload only when it did.
    QsoDialog dialog(texts_, dialogs_, db_, title, editId, std::move(callsign), std::move(name), this);
    runDialog_(dialog);
    return dialog.saved();
}

void LogbookPage::afterAdd()
{
    // The refill must come first, because -1 refers to the last row of the list as it then stands.
    reloadRecords();
    selectItemBook(SelectMode::Bottom, -1);
    toast_.showToast(texts_("POPUP_ADD_LOGBOOK"), kBlue, 230);
}

void LogbookPage::addDialog()
{
    if (runQsoDialog(texts_("ADD_LOGBOOK"), std::nullopt, std::nullopt, std::nullopt))
        afterAdd();
}

void LogbookPage::editDialog()
{
    const int row = selectedRow();
    if (model_->rowCount() == 0 || row < 0)
        return;
    // The id is read before the dialog runs; it names the record in the database, whereas a row
    // number only holds until the next refill.
    const qint64 id = model_->recordId(row);
    if (runQsoDialog(texts_("EDIT_LOGBOOK"), id, std::nullopt, std::nullopt)) {
        reloadRecords();
        toast_.showToast(texts_("POPUP_EDIT_LOGBOOK"), kBlue, 230);
    }
    // Done after a cancelled edit as well, so the operator comes back to the same place in the
    // list.
    selectRow(row);
}

void LogbookPage::delDialog()
{
    const int row = selectedRow();
    if (model_->rowCount() == 0 || row < 0)
        return;
    // Taken before the question, so the answer applies to the record that was selected when the
    // button was pressed.
    const qint64 id = model_->recordId(row);
    if (!dialogs_.askYesNo(this, texts_("LOGBOOK_TITLE"), texts_("QUESTION_DELETE")))
        return;
    if (!db_.deleteRecord(id)) {
        reportDatabaseError();
        return;
    }
    reloadRecords();
    toast_.showToast(texts_("POPUP_DEL_LOGBOOK"), kRed, 210);
    // The record that followed the deleted one now sits at its place; none when it was the last.
    selectRow(row);
}

void LogbookPage::newDialog()
{
    if (model_->rowCount() == 0)
        return;
    if (!dialogs_.askYesNo(this, texts_("LOGBOOK_TITLE"), texts_("QUESTION_DEL_ALL")))
        return;
    // A failed deletion returns before the reload and the toast, so success is announced only when
    // the database reported it.
    if (!db_.deleteAllRecords()) {
        reportDatabaseError();
        return;
    }
    reloadRecords();
    toast_.showToast(texts_("POPUP_ALLDEL_LOGBOOK"), kRed, 150);
}

void LogbookPage::quickAdd(const QString& callsign, const QString& name)
{
    // A callsign made only of blanks counts as empty and opens no dialog.
    const QString call = callsign.trimmed();
    if (call.isEmpty())
        return;
    if (runQsoDialog(texts_("ADD_LOGBOOK"), std::nullopt, call, name))
        afterAdd();
}

void LogbookPage::clickAddLogbook(const QString& currentCall, const QString& name)
{
    // A click on the station's own callsign is ignored. The comparison is exact, so case and
    // blanks matter.
    if (currentCall.isEmpty() || currentCall == accounts_().myCall)
        return;
    if (runQsoDialog(texts_("ADD_LOGBOOK"), std::nullopt, currentCall, name))
        afterAdd();
}

void LogbookPage::adifDialog()
{
    if (model_->rowCount() == 0)
        return;
    const QString path = chooseFile_(this);
    if (path.isEmpty())
        return;
    // The exporter gets the database, not the model, and the callsign as it is at this moment.
    AdifExport exporter(db_, accounts_().myCall);
    if (!exporter.writeTo(path)) {
        qWarning().noquote() << "ADIF export to" << path << "failed:" << exporter.errorString();
        return;
    }
    // The separators are replaced in a copy for display only: "C:/logs/a.adi" is shown as
    // "C:\logs\a.adi".
    toast_.showToast(texts_("ADIF_CREATE") + QString(path).replace(QLatin1Char('/'), QLatin1Char('\\')), kBlue, 230);
}

void LogbookPage::eqslDialog()
{
    // Taken once, so the check and the upload work with the same values even if the settings
    // change while the question is open.
    const UploadAccounts accounts = accounts_();
    const QString title = texts_("LOGBOOK_TITLE");
    // The accounts are tested before the list, so missing ones are reported even when there is
    // nothing to send.
    if (!accounts.eqslConfigured()) {
        dialogs_.showError(this, title, texts_("LOGBOOK_NOT_USER_EQSL"));
        return;
    }
    if (model_->rowCount() == 0)
        return;
    if (!dialogs_.askYesNo(this, title, texts_("QUESTION_EQSL")))
        return;
    // The records are read in full before the upload starts, so contacts changed while it runs do
    // not alter what is sent. No value means that reading failed, which is different from an empty
    // list.
    const std::optional<std::vector<LogRecord>> records = db_.records();
    if (!records) {
        reportDatabaseError();
        return;
    }
    auto* upload = new EqslUpload(network_, endpoints_, this);
    // Queued: the answer is shown from the event loop, not from inside the network reply's signal.
    connect(upload, &EqslUpload::replied, this,
            [this](const QString& text) { showInformation_(texts_("REPLY_EQSL"), text); }, Qt::QueuedConnection);
    connect(
        upload, &EqslUpload::failed, this,
        [this](const EqslFailure& failure) { dialogs_.showError(this, texts_("EQSL_ERROR_TITLE"), eqslFailureText(failure)); },
        Qt::QueuedConnection);
    // This one needs no queued connection, as deleteLater() itself waits for the event loop.
    connect(upload, &EqslUpload::finished, upload, &QObject::deleteLater);
    // Started only after all connections are made, so a signal emitted during start() still finds
    // its receiver.
    upload->start(eqslUploadParts(accounts.myCall, *records, accounts.eqslQthNickname), accounts.eqslUser,
                  accounts.eqslPassword);
}

QString LogbookPage::eqslFailureText(const EqslFailure& failure) const
{
    QString reason;
    switch (failure.kind) {
    case EqslFailure::Kind::Unreachable:
        reason = texts_("EQSL_UNREACHABLE");
        break;
    case EqslFailure::Kind::HttpStatus:
        reason = texts_("EQSL_HTTP_STATUS") + QString::number(failure.httpStatus);
        break;
    case EqslFailure::Kind::NoAnswer:
        reason = texts_("EQSL_NO_ANSWER");
        break;
    }
    // The last line tells how far the upload got: with 50 of 120 records sent before the failure
    // it ends in "50/120".
    return texts_("EQSL_FAILED") + reason + QLatin1Char('\n') + texts_("EQSL_SENT_BEFORE")
        + QStringLiteral("%1/%2").arg(failure.recordsSent).arg(failure.recordsTotal);
}

void LogbookPage::chartDialog()
{
    // Opened with show(), so the page stays usable and a further press opens another window. Each
    // one frees itself when closed.
    auto* dialog = new ContactsChartDialog(texts_, *model_, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

void LogbookPage::qrzDialog()
{
    const UploadAccounts accounts = accounts_();
    const QString title = texts_("LOGBOOK_TITLE");
    if (!accounts.qrzConfigured()) {
        dialogs_.showError(this, title, texts_("LOGBOOK_NOT_USER_QRZ"));
        return;
    }
    if (model_->rowCount() == 0)
        return;
    if (!dialogs_.askYesNo(this, title, texts_("QUESTION_QRZ")))
        return;
    const std::optional<std::vector<LogRecord>> records = db_.records();
    if (!records) {
        reportDatabaseError();
        return;
    }
    auto* upload = new QrzUpload(network_, endpoints_, this);
    // The slots below run later, from the event loop. The guard becomes null if the upload is
    // deleted before then, or while the box is open, and resume() is then skipped.
    const QPointer<QrzUpload> guard(upload);
    // Each "Error QRZ" box is shown from the event loop; the pass goes on once it is closed.
    connect(
        upload, &QrzUpload::errorBoxRequested, this,
        [this, guard](const QString& boxTitle, const QString& text) {
            dialogs_.showError(this, boxTitle, text);
            if (guard)
                guard->resume();
        },
        Qt::QueuedConnection);
    connect(
        upload, &QrzUpload::finished, this,
        [this, guard](const QString& lines) {
            // The page disposes of the upload here, since no other connection does. Marking it for
            // deletion comes before the information window, which blocks until it is closed.
            if (guard)
                guard->deleteLater();
            if (!lines.isEmpty())
                showInformation_(texts_("REPLY_QRZ"), lines);
        },
        Qt::QueuedConnection);
    // Both connections have to be in place first, because an empty queue would emit finished from
    // within start().
    upload->start(adif::qrzRecordTexts(accounts.myCall, *records), accounts.qrzApiKeySaved);
}

void LogbookPage::reportDatabaseError()
{
    // Called straight after a failed database operation, so that the text of lastError() belongs
    // to that failure.
    dialogs_.showError(this, texts_("LOGBOOK_TITLE"), texts_("LOGBOOK_DB_ERROR") + QLatin1Char('\n') + db_.lastError());
}

} // namespace quokka
