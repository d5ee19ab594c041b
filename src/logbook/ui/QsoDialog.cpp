// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/ui/QsoDialog.h"

#include "shell/Dialogs.h"
#include "config/lang/Texts.h"
#include "logbook/LogbookDb.h"
#include "logbook/ui/BandBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quokka {
namespace {

// The band choices and the frequency each one sets.
struct BandPair {
    const char* band;
    const char* frequency;
};
// The order counts: onBandPicked takes the first pair for "2m" and the second for every other
// pick. A third pair would appear in the list but still set 420.000 until that method is changed
// too.
constexpr BandPair kBandPairs[] = {{"2m", "144.000"}, {"70cm", "420.000"}};

#ifdef Q_OS_WIN
constexpr QSize kDialogSize(250, 340);
#else
constexpr QSize kDialogSize(250, 370);
#endif

} // namespace

// A quick callsign wins over editId: editId_ is then left empty, isEditing() is false and saving
// inserts a new record. The texts, dialogs and database are kept by reference and must outlive the
// dialog.
QsoDialog::QsoDialog(const Texts& texts, Dialogs& dialogs, LogbookDb& db, const QString& title,
                   std::optional<qint64> editId, std::optional<QString> quickCallsign,
                   std::optional<QString> quickName, QWidget* parent, const QDateTime& nowUtc)
    : QDialog(parent)
    , texts_(texts)
    , dialogs_(dialogs)
    , db_(db)
    , editId_(quickCallsign ? std::nullopt : editId)
{
    setWindowTitle(title);
    setModal(true);
    setObjectName(QStringLiteral("MyDialog"));
    // The window's own colours; the fields keep the light look of every input field.
    setStyleSheet(QStringLiteral("QDialog { background-color: #17202A; } QLabel { color: white; }"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 4, 10, 6);
    layout->setSpacing(1);
    const auto addField = [&](const char* labelKey, QWidget* field) {
        auto* label = new QLabel(texts_(labelKey), this);
        label->setBuddy(field);
        layout->addWidget(label);
        layout->addWidget(field);
    };
    // Qt's default tab order follows creation order, so the fields are created in the order in
    // which they are stacked below.
    callsign_ = new QLineEdit(this);
    name_ = new QLineEdit(this);
    date_ = new QLineEdit(this);
    time_ = new QLineEdit(this);
    band_ = new BandBox(this);
    frequency_ = new QLineEdit(this);
    comment_ = new QLineEdit(this);
    for (const BandPair& pair : kBandPairs)
        band_->addItem(QString::fromLatin1(pair.band));
    // A combo box makes its first item current as soon as it is filled. Going back to -1 lets an
    // add to an empty logbook start without a band instead of with 2m.
    band_->setCurrentIndex(-1);
    band_->setMinimumContentsLength(17);

    addField("MY_DLG_ESTATION", callsign_);
    addField("MY_DLG_NAME", name_);
    addField("MY_DLG_FECHA", date_);
    addField("MY_DLG_TIME", time_);
    addField("MY_DLG_BAND", band_);
    addField("MY_DLG_FRECUENCY", frequency_);
    addField("MY_DLG_COMMENT", comment_);

    accept_ = new QPushButton(texts_("MY_BTN_ACEPT"), this);
    cancel_ = new QPushButton(texts_("MY_BTN_CANCEL"), this);
    // Return in a field must not save behind the operator's back: no default button.
    for (QPushButton* button : {accept_, cancel_}) {
        // Push buttons inside a QDialog are auto-default from the start, so clearing the default
        // flag alone would still let Return press one.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(accept_);
    buttons->addSpacing(12);
    buttons->addWidget(cancel_);
    buttons->addStretch();
    layout->addSpacing(6);
    layout->addLayout(buttons);

    // textEdited fires for typing only, not for setText. The handler therefore doesn't trigger
    // itself, and a callsign set by prefill keeps its case.
    connect(callsign_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // setText puts the cursor at the end, so without saving and restoring it a letter typed in
        // the middle would throw the operator out of place.
        const int cursor = callsign_->cursorPosition();
        callsign_->setText(text.toUpper());
        callsign_->setCursorPosition(cursor);
    });
    connect(band_, &BandBox::bandPicked, this, &QsoDialog::onBandPicked);
    connect(accept_, &QPushButton::clicked, this, &QsoDialog::ok);
    connect(cancel_, &QPushButton::clicked, this, &QsoDialog::cancel);

    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(kDialogSize);
    // The offset is taken from the parent's top-level window: one at (100, 50) puts the dialog at
    // (410, 125).
    if (parent)
        move(parent->window()->pos() + QPoint(310, 75));

    // Runs once every field exists, because it writes into them. Both optionals are moved from
    // here and must not be read afterwards.
    prefill(std::move(quickCallsign), std::move(quickName), nowUtc);
    callsign_->setFocus();
}

void QsoDialog::prefill(std::optional<QString> quickCallsign, std::optional<QString> quickName, const QDateTime& nowUtc)
{
    if (editId_) {
        // When the record can't be read the fields stay empty, yet the dialog remains in edit mode
        // and would save through update.
        if (const std::optional<LogRecord> record = db_.record(*editId_)) {
            callsign_->setText(record->callsign);
            name_->setText(record->name);
            date_->setText(record->date);
            time_->setText(record->time);
            band_->setEditText(record->band);
            frequency_->setText(record->frequencyMhz);
            comment_->setText(record->comment);
        }
        return;
    }
    // Converts whatever zone the caller's time is in: 01:30 at UTC+2 is entered as 23:30 of the
    // day before.
    const QDateTime utc = nowUtc.toUTC();
    date_->setText(utc.toString(QStringLiteral("dd/MM/yyyy")));
    time_->setText(utc.toString(QStringLiteral("HH:mm")));
    // With an empty logbook these three fields stay blank. The callsign and name are not carried
    // over from the newest record.
    if (const std::optional<LogRecord> newest = db_.newestRecord()) {
        band_->setEditText(newest->band);
        frequency_->setText(newest->frequencyMhz);
        comment_->setText(newest->comment);
    }
    if (quickCallsign) {
        callsign_->setText(*quickCallsign);
        name_->setText(quickName.value_or(QString()));
    }
}

LogRecord QsoDialog::fields() const
{
    LogRecord record;
    // 0 stands for a record not stored yet; saveRecord goes by editId_, not by this value.
    record.id = editId_.value_or(0);
    record.callsign = callsign_->text();
    record.name = name_->text();
    record.date = date_->text();
    record.time = time_->text();
    record.band = band_->currentText();
    record.comment = comment_->text();
    record.frequencyMhz = frequency_->text();
    return record;
}

QWidget* QsoDialog::fieldWidget(QsoField field) const
{
    switch (field) {
    case QsoField::Callsign:
        return callsign_;
    case QsoField::Name:
        return name_;
    case QsoField::Date:
        return date_;
    case QsoField::Time:
        return time_;
    case QsoField::Band:
        return band_;
    case QsoField::Frequency:
        return frequency_;
    case QsoField::Comment:
        return comment_;
    }
    // Reached only by a value outside the enumerators, so checkFields still gets a widget to
    // focus.
    return callsign_;
}

void QsoDialog::onBandPicked(int index)
{
    // "2m" gives its own frequency; any other pick from the list is the 70 cm one.
    const bool twoMetres = band_->itemText(index) == QLatin1String(kBandPairs[0].band);
    // Replaces whatever frequency was there, then moves the focus to it so the exact value can be
    // typed over 144.000 or 420.000.
    frequency_->setText(QString::fromLatin1(twoMetres ? kBandPairs[0].frequency : kBandPairs[1].frequency));
    frequency_->setFocus();
}

bool QsoDialog::checkFields()
{
    const QString title = texts_("LOGBOOK_TITLE");
    const LogRecord typed = fields();
    // Only one failure is reported per attempt, and it ends the checks before the database is
    // asked about duplicates.
    if (const std::optional<QsoCheckFailure> failure = checkQsoFields(typed)) {
        dialogs_.showInfo(this, title, texts_(failure->textKey));
        fieldWidget(failure->focus)->setFocus();
        return false;
    }
    // Skipped for an edit, where the record being edited would itself match its callsign.
    // Answering no keeps the dialog open with its values.
    if (!isEditing()) {
        // Compared as typed; the earliest contact with that station is the one shown.
        if (const std::optional<LogRecord> earliest = db_.firstRecordOf(typed.callsign)) {
            if (!dialogs_.askYesNo(this, title, duplicateContactQuestion(texts_("REGISTERED_CONTACT"), *earliest)))
                return false;
        }
    }
    return true;
}

bool QsoDialog::saveRecord()
{
    // Validation and the duplicate question see the text as typed; recordToStore is applied only
    // here, just before writing.
    const LogRecord record = recordToStore(fields());
    if (editId_)
        return db_.update(*editId_, record);
    return db_.insert(record).has_value();
}

// Each step can stop the save and leave the dialog open: the checks, the save question, then the
// write itself.
void QsoDialog::ok()
{
    if (!checkFields())
        return;
    const QString title = texts_("LOGBOOK_TITLE");
    if (!dialogs_.askYesNo(this, title, texts_("QUESTION_SAVE")))
        return;
    if (!saveRecord()) {
        // The typed values stay, so nothing is lost; the operator learns why it was not saved.
        dialogs_.showError(this, title, texts_("LOGBOOK_DB_ERROR") + QLatin1Char('\n') + db_.lastError());
        return;
    }
    // Set before accept(), which closes the dialog and emits its signals, so that anyone reacting
    // to them already reads the right saved().
    saved_ = true;
    accept();
}

// QDialog sends Escape and closing the window through reject() too, so all ways of cancelling end
// here. Clearing the flag matters when a dialog that has saved before is shown again.
void QsoDialog::reject()
{
    saved_ = false;
    QDialog::reject();
}

} // namespace quokka
