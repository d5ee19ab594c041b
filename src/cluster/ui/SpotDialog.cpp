// SPDX-License-Identifier: GPL-3.0-or-later
#include "cluster/ui/SpotDialog.h"

#include "shell/ClickableLabel.h"
#include "shell/Dialogs.h"
#include "cluster/PublishedTime.h"
#include "cluster/ui/TwoDigitSpinBox.h"
#include "config/lang/Texts.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace quokka {
namespace {

// Builds and runs the spot window in its two modes. Each public constructor first delegates to the
// private one for the looks and position, then hands its own date widget to build(), which creates
// the other fields, the buttons and the logo; only after that can the fields be filled. Accept
// leads to ok(), which in publish mode goes through checkFields() and a Yes/No question before it
// stores the form in confirmed_. Nothing is sent from here: the form is left for the caller in
// confirmedForm().
constexpr QSize kWindowSize(400, 540);
constexpr QPoint kOffsetFromMainWindow(310, 75);
constexpr int kCommentLines = 6;
constexpr int kCommentColumns = 40;

} // namespace

// Creates no fields, so station_ and the others are still null when it returns. The file name and
// the callback are copied from `setup`, but texts_ and dialogs_ are references whose objects must
// outlive the window.
SpotDialog::SpotDialog(const Setup& setup, const QString& title, bool viewMode, QWidget* parent)
    : QDialog(parent)
    , texts_(setup.texts)
    , dialogs_(setup.dialogs)
    , viewMode_(viewMode)
    , logoFile_(setup.logoFile)
    , openClusterPage_(setup.openClusterPage)
{
    setObjectName(QStringLiteral("MyDialogCluster"));
    setWindowTitle(title);
    setWindowIcon(QIcon(setup.iconFile));
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setStyleSheet(QStringLiteral("QDialog { background-color: #17202A; } QLabel { color: white; }"));
    setFixedSize(kWindowSize);
    // Both positions are in screen coordinates: a main window at (100, 50) puts this one at (410,
    // 125).
    if (parent)
        move(parent->window()->pos() + kOffsetFromMainWindow);
}

SpotDialog::SpotDialog(const Setup& setup, const QString& title, const ClusterSpot& data, QWidget* parent)
    : SpotDialog(setup, title, true, parent)
{
    // The date line has to exist before build() places it in the grid; the fields filled below
    // exist only after build().
    dateText_ = new QLineEdit(this);
    build(dateText_);
    station_->setText(data.callsign.toUpper());
    dateText_->setText(data.spotDate);
    platform_->setText(data.platformName);
    room_->setText(data.roomOrTalkgroup);
    comments_->setPlainText(data.activityText);
    published_->setText(publishedText(data.createdAtUtc));
    // Read-only instead of disabled, so the text can still be selected and the field can hold the
    // focus that escapeCloses() tests.
    for (QLineEdit* field : {station_, dateText_, platform_, room_, published_})
        field->setReadOnly(true);
    comments_->setReadOnly(true);
}

SpotDialog::SpotDialog(const Setup& setup, const QString& title, const QString& ownCallsign, QDate today,
                                 QWidget* parent)
    : SpotDialog(setup, title, false, parent)
{
    // dateText_ stays null in this mode, just as datePicker_, hour_ and minute_ stay null in view
    // mode.
    build(buildDatePicker(today));
    station_->setText(ownCallsign.toUpper());
    station_->setReadOnly(true);
    published_->setReadOnly(true);
}

QWidget* SpotDialog::buildDatePicker(QDate today)
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    datePicker_ = new QDateEdit(today, row);
    datePicker_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    datePicker_->setCalendarPopup(true);
    hour_ = new TwoDigitSpinBox(0, 23, row);
    minute_ = new TwoDigitSpinBox(0, 59, row);
    layout->addWidget(datePicker_);
    layout->addWidget(new QLabel(texts_("SPOT_TIME"), row));
    layout->addWidget(hour_);
    layout->addWidget(new QLabel(QStringLiteral(":"), row));
    layout->addWidget(minute_);
    layout->addStretch();
    return row;
}

// Must run once per window, as it creates the fields and installs the window's layout.
void SpotDialog::build(QWidget* dateField)
{
    station_ = new QLineEdit(this);
    platform_ = new QLineEdit(this);
    room_ = new QLineEdit(this);
    comments_ = new QPlainTextEdit(this);
    published_ = new QLineEdit(this);

    comments_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    comments_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const QFontMetrics metrics(comments_->font());
    // Both borders and both document margins, added so that six whole lines fit: a line spacing of
    // 16 and a frame of 10 give 16 * 6 + 10 = 106 pixels.
    const int frame = 2 * comments_->frameWidth() + 2 * int(comments_->document()->documentMargin());
    comments_->setFixedHeight(metrics.lineSpacing() * kCommentLines + frame);
    // The cap keeps a wide font from asking for too much of the fixed-width window: at 8 pixels a
    // character, 40 * 8 + 10 = 330 is cut to 280.
    comments_->setMinimumWidth(std::min(metrics.averageCharWidth() * kCommentColumns + frame, 280));

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    fields->setVerticalSpacing(8);
    const std::pair<const char*, QWidget*> rows[] = {
        {"MY_DLG_ESTATION", station_}, {"MY_DLG_FECHA", dateField}, {"MY_DLG_PLATAFORMA", platform_},
        {"MY_DLG_ROOM", room_},        {"MY_DLG_COMMENT", comments_}, {"MY_DLG_PUBLIC", published_},
    };
    int row = 0;
    for (const auto& [key, field] : rows) {
        auto* label = new QLabel(texts_(key), this);
        label->setBuddy(field);
        fields->addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignTop);
        fields->addWidget(field, row, 1);
        ++row;
    }

    accept_ = new QPushButton(texts_("MY_BTN_ACEPT"), this);
    cancel_ = new QPushButton(texts_("MY_BTN_CANCEL"), this);
    // Return in a field must not publish behind the operator's back: no default button.
    for (QPushButton* button : {accept_, cancel_}) {
        // Buttons inside a QDialog are auto-default from the start, so this flag has to be cleared
        // too.
        button->setAutoDefault(false);
        button->setDefault(false);
        button->setMinimumWidth(button->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 10 + 16);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(accept_);
    buttons->addSpacing(12);
    buttons->addWidget(cancel_);
    buttons->addStretch();

    logo_ = new ClickableLabel(this);
    logo_->setPixmap(QPixmap(logoFile_));
    logo_->setCursor(Qt::PointingHandCursor);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->addLayout(fields);
    layout->addSpacing(14);
    layout->addLayout(buttons);
    layout->addSpacing(14);
    layout->addWidget(logo_, 0, Qt::AlignLeft);
    // Takes up the spare height of the fixed-size window, which would otherwise be spread between
    // the rows.
    layout->addStretch();

    connect(accept_, &QPushButton::clicked, this, &SpotDialog::ok);
    connect(cancel_, &QPushButton::clicked, this, &SpotDialog::reject);
    connect(logo_, &ClickableLabel::clicked, this, [this] {
        // The callback may be empty, and calling an empty std::function throws.
        if (openClusterPage_)
            openClusterPage_();
    });
    // The Station is a one-line field, so Escape closes a window that has just been opened.
    station_->setFocus();
}

void SpotDialog::ok()
{
    if (viewMode_) {
        accept();
        return;
    }
    // The trimmed text serves both the test and the form, so comments made only of blanks count as
    // missing.
    const QString comments = comments_->toPlainText().trimmed();
    if (!checkFields(comments))
        return;
    const SpotForm form = SpotForm::fromFields(datePicker_->date(), hour_->value(), minute_->value(), platform_->text(),
                                               room_->text(), comments, station_->text());
    // The window closes on No as well, with the same accepted result; only confirmed_ tells
    // whether to publish.
    if (dialogs_.askYesNo(this, texts_("CANAL_TITLE"), texts_("MSG_PUBLICAR")))
        confirmed_ = form;
    accept();
}

// Shows at most one box per call: with both the place and the comments missing, the operator hears
// of the place first. A false result makes ok() leave the window open with its contents.
bool SpotDialog::checkFields(const QString& comments)
{
    const QString title = texts_("CANAL_TITLE");
    if (platform_->text().isEmpty() || room_->text().isEmpty()) {
        dialogs_.showError(this, title, texts_("CANAL_NO_LUGAR"));
        return false;
    }
    if (comments.isEmpty()) {
        dialogs_.showError(this, title, texts_("CANAL_NO_ACTITY"));
        comments_->setFocus();
        return false;
    }
    return true;
}

// `focus` is null when nothing in the window has been focused. Testing it first also keeps it from
// matching dateText_, which is null in publish mode.
bool SpotDialog::escapeCloses(const QWidget* focus) const
{
    return focus && (focus == station_ || focus == dateText_ || focus == platform_ || focus == room_ ||
                     focus == published_);
}

void SpotDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Cancel)) {
        // Only the one-line fields close the window; the pickers and the comments keep it open.
        if (escapeCloses(focusWidget()))
            reject();
        // Accepted even when the window stays open: QDialog's own handler would close it on Escape
        // whatever field has the focus.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace quokka
