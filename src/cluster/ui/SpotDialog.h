// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cluster/ClusterSpot.h"
#include "cluster/SpotForm.h"

#include <QDate>
#include <QDialog>
#include <functional>
#include <optional>

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quokka {

class ClickableLabel;
class Dialogs;
class Texts;
class TwoDigitSpinBox;

// The spot window. View mode (a spot given) shows a spot of the list, every field read-only;
// publish mode (no spot) takes a new spot from the operator. Accept in publish mode runs the
// field test and the confirmation and closes; confirmedForm() then holds the form to send,
// when the operator said Yes. Escape in a one-line field closes it as Cancel does.
class SpotDialog : public QDialog {
    Q_OBJECT
public:
    struct Setup {
        const Texts& texts;
        Dialogs& dialogs;
        QString logoFile; // DATA/corvane.png
        QString iconFile; // DATA/icon.ico
        std::function<void()> openClusterPage;
    };

    // View mode.
    SpotDialog(const Setup& setup, const QString& title, const ClusterSpot& data, QWidget* parent = nullptr);
    // Publish mode: the Station is the own callsign; the date starts at `today`, the time at 00:00.
    SpotDialog(const Setup& setup, const QString& title, const QString& ownCallsign, QDate today,
                    QWidget* parent = nullptr);

    bool isViewMode() const { return viewMode_; }
    const std::optional<SpotForm>& confirmedForm() const { return confirmed_; }

    // ok (Accept): view mode closes; publish mode tests, asks and closes.
    void ok();
    // checkFields: the field test, with its box; `comments` already trimmed.
    bool checkFields(const QString& comments);

    QLineEdit* stationEdit() const { return station_; }
    QLineEdit* dateText() const { return dateText_; }    // view mode
    QDateEdit* datePicker() const { return datePicker_; } // publish mode
    TwoDigitSpinBox* hourBox() const { return hour_; }
    TwoDigitSpinBox* minuteBox() const { return minute_; }
    QLineEdit* platformEdit() const { return platform_; }
    QLineEdit* roomEdit() const { return room_; }
    QPlainTextEdit* commentsEdit() const { return comments_; }
    QLineEdit* publishedEdit() const { return published_; }
    QPushButton* acceptButton() const { return accept_; }
    QPushButton* cancelButton() const { return cancel_; }
    ClickableLabel* logo() const { return logo_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    SpotDialog(const Setup& setup, const QString& title, bool viewMode, QWidget* parent);
    // The six labelled fields (the Date field is `dateField`), the buttons and the logo.
    void build(QWidget* dateField);
    QWidget* buildDatePicker(QDate today);
    bool escapeCloses(const QWidget* focus) const;

    const Texts& texts_;
    Dialogs& dialogs_;
    const bool viewMode_;
    QString logoFile_;
    std::function<void()> openClusterPage_;
    std::optional<SpotForm> confirmed_;

    QLineEdit* station_ = nullptr;
    QLineEdit* dateText_ = nullptr;
    QDateEdit* datePicker_ = nullptr;
    TwoDigitSpinBox* hour_ = nullptr;
    TwoDigitSpinBox* minute_ = nullptr;
    QLineEdit* platform_ = nullptr;
    QLineEdit* room_ = nullptr;
    QPlainTextEdit* comments_ = nullptr;
    QLineEdit* published_ = nullptr;
    QPushButton* accept_ = nullptr;
    QPushButton* cancel_ = nullptr;
    ClickableLabel* logo_ = nullptr;
};

} // namespace quokka
