// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "logbook/LogRecord.h"
#include "logbook/QsoValidation.h"

#include <QDateTime>
#include <QDialog>
#include <optional>

class QLineEdit;
class QPushButton;

namespace quokka {

class BandBox;
class Dialogs;
class LogbookDb;
class Texts;

// The modal dialog that adds one contact to the logbook or edits one. Three modes:
//   edit       — `editId` given, no callsign: the record's seven values;
//   add        — nothing given: date and time now (UTC), band, frequency and comment of the newest record;
//   quick add  — a callsign (and name) given: those, the rest as in add.
// saved() tells afterwards whether a record was written.
class QsoDialog : public QDialog {
    Q_OBJECT
public:
    QsoDialog(const Texts& texts, Dialogs& dialogs, LogbookDb& db, const QString& title,
             std::optional<qint64> editId = std::nullopt, std::optional<QString> quickCallsign = std::nullopt,
             std::optional<QString> quickName = std::nullopt, QWidget* parent = nullptr,
             const QDateTime& nowUtc = QDateTime::currentDateTimeUtc());

    bool isEditing() const { return editId_.has_value(); }
    bool saved() const { return saved_; }

    // The seven fields as typed.
    LogRecord fields() const;

    // ok: validation, the save question, then save and close.
    void ok();
    // cancel (also Escape and the window frame): close without saving.
    void cancel() { reject(); }
    // checkFields: the checks in order; a failure shows its box and moves the focus.
    bool checkFields();
    // saveRecord: writes the record; false when the database refused.
    bool saveRecord();
    // onBandPicked: a band picked from the list sets its frequency.
    void onBandPicked(int index);

    QLineEdit* callsignEdit() const { return callsign_; }
    QLineEdit* nameEdit() const { return name_; }
    QLineEdit* dateEdit() const { return date_; }
    QLineEdit* timeEdit() const { return time_; }
    BandBox* bandBox() const { return band_; }
    QLineEdit* frequencyEdit() const { return frequency_; }
    QLineEdit* commentEdit() const { return comment_; }
    QPushButton* acceptButton() const { return accept_; }
    QPushButton* cancelButton() const { return cancel_; }
    QWidget* fieldWidget(QsoField field) const;

    void reject() override;

private:
    void prefill(std::optional<QString> quickCallsign, std::optional<QString> quickName, const QDateTime& nowUtc);

    const Texts& texts_;
    Dialogs& dialogs_;
    LogbookDb& db_;
    std::optional<qint64> editId_;
    bool saved_ = false;

    QLineEdit* callsign_;
    QLineEdit* name_;
    QLineEdit* date_;
    QLineEdit* time_;
    BandBox* band_;
    QLineEdit* frequency_;
    QLineEdit* comment_;
    QPushButton* accept_;
    QPushButton* cancel_;
};

} // namespace quokka
