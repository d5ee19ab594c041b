// SPDX-License-Identifier: GPL-3.0-or-later
#include "aprs/ui/AprsPage.h"

#include "shell/Toast.h"
#include "aprs/AprsClient.h"
#include "aprs/AprsLines.h"
#include "config/lang/Texts.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTime>
#include <QVBoxLayout>

namespace quokka {
namespace {

// Builds the chat tab and connects it to the client in both directions. sendButton() checks the
// entries, hands the message to the client and writes a chat line, remembering in sent_ which text
// block holds it. When the client later reports a new state for that id, showMessageState() finds
// the block and setLine() rewrites it in place. Received texts and acks are simply appended. This
// relies on block numbers staying put, so chat lines may be added at the end but not inserted or
// removed further up.
const QString kBackground = QStringLiteral("#17202A");
const QString kText = QStringLiteral("#EAECEE");
const QString kEntryBackground = QStringLiteral("#2C3E50");
const QString kButtonBackground = QStringLiteral("#ABB2B9");

QString hourMinute()
{
    return QTime::currentTime().toString(QStringLiteral("HH:mm"));
}

QLabel* composeLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: %1; font: bold 10pt \"Helvetica\";").arg(kText));
    return label;
}

QLineEdit* composeEntry(QWidget* parent)
{
    auto* entry = new QLineEdit(parent);
    entry->setStyleSheet(QStringLiteral("background: %1; color: %2; font: bold 11pt \"Helvetica\";").arg(kEntryBackground, kText));
    return entry;
}

QPushButton* toggleButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setCheckable(true);
    button->setStyleSheet(QStringLiteral("QPushButton { font: bold 10pt \"Helvetica\"; background: %1; color: %2;"
                                         " border: 1px solid %3; padding: 3px 6px; }"
                                         "QPushButton:checked { background: %3; color: black; }")
                              .arg(kEntryBackground, kText, kButtonBackground));
    return button;
}

// The chat line that says why the operator's message cannot go out; null when it can.
const char* faultText(AprsLines::MessageFault fault)
{
    // No default case, so that a compiler can warn when an enumerator is added without a text; the
    // return after the switch serves values outside the enum.
    switch (fault) {
    case AprsLines::MessageFault::None:
        return nullptr;
    case AprsLines::MessageFault::Destination:
        return "APRS_MSG_BAD_DESTINATION";
    case AprsLines::MessageFault::TooLong:
        return "APRS_MSG_TOO_LONG";
    case AprsLines::MessageFault::BadCharacter:
        return "APRS_MSG_BAD_CHARACTER";
    }
    return nullptr;
}

// Gives the key of the text, not the text itself; the caller looks it up in texts_.
const char* stateText(AprsOutgoingMessages::State state)
{
    switch (state) {
    case AprsOutgoingMessages::State::Pending:
        return "APRS_MSG_PENDING";
    case AprsOutgoingMessages::State::Acknowledged:
        return "APRS_MSG_ACKED";
    case AprsOutgoingMessages::State::Rejected:
        return "APRS_MSG_REJECTED";
    case AprsOutgoingMessages::State::Failed:
        return "APRS_MSG_FAILED";
    case AprsOutgoingMessages::State::NotSent:
        return "APRS_MSG_NOT_SENT";
    }
    return nullptr;
}

} // namespace

// Until setTabIsCurrent() supplies a better test, the page counts as current while it is visible.
AprsPage::AprsPage(const Texts& texts, AprsClient& client, Toast* toast, QWidget* parent)
    : QGroupBox(texts("APRS_CHAT_TITLE"), parent)
    , texts_(texts)
    , client_(client)
    , toast_(toast)
    , tabIsCurrent_([this] { return isVisible(); })
    , textCons_(new QPlainTextEdit(this))
    , destination_(composeEntry(this))
    , message_(composeEntry(this))
    , confirmed_(toggleButton(texts("APRS_R1"), this))
    , unconfirmed_(toggleButton(texts("APRS_R2"), this))
    , send_(new QPushButton(texts("APRS_BUTTON"), this))
    , connectionState_(new QLabel(this))
{
    setObjectName(QStringLiteral("aprsChat"));
    setStyleSheet(QStringLiteral("QGroupBox#aprsChat { background: %1; color: %2; font: bold 11pt \"Helvetica\"; }"
                                 "QGroupBox#aprsChat::title { color: %2; }")
                      .arg(kBackground, kText));

    textCons_->setReadOnly(true);
    textCons_->setObjectName(QStringLiteral("textCons"));
    textCons_->setStyleSheet(
        QStringLiteral("QPlainTextEdit#textCons { background: %1; color: %2; font: 11pt \"Helvetica\"; }").arg(kBackground, kText));
    textCons_->viewport()->setCursor(Qt::ArrowCursor);
    textCons_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    destination_->setObjectName(QStringLiteral("aprsDestination"));
    message_->setObjectName(QStringLiteral("aprsMessage"));
    // Callsigns are upper case: every keystroke is turned at once, the cursor kept where it was.
    connect(destination_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // textEdited is emitted for the user's edits only, so the setText() below does not call
        // this handler again.
        const QString upper = text.toUpper();
        if (upper == text)
            return;
        // Read before setText(), which moves the cursor to the end; without this, typing in the
        // middle of a callsign would jump there after one letter.
        const int cursor = destination_->cursorPosition();
        destination_->setText(upper);
        destination_->setCursorPosition(cursor);
    });

    auto* type = new QButtonGroup(this);
    // Exactly one of the two stays checked, so sendButton() needs to look at confirmed_ alone.
    type->setExclusive(true);
    type->addButton(confirmed_, 1);
    type->addButton(unconfirmed_, 2);
    unconfirmed_->setChecked(true);

    send_->setObjectName(QStringLiteral("aprsSend"));
    // Wide enough for about twenty digits in the button's font as it is before the style sheet
    // below.
    send_->setMinimumWidth(send_->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 20);
    send_->setStyleSheet(QStringLiteral("background: %1;").arg(kButtonBackground));
    connect(send_, &QPushButton::clicked, this, &AprsPage::sendButton);

    auto* compose = new QWidget(this);
    auto* grid = new QGridLayout(compose);
    grid->addWidget(composeLabel(texts("APRS_INDICATIVO"), compose), 0, 0);
    grid->addWidget(destination_, 0, 1);
    grid->addWidget(composeLabel(texts("APRS_MENSAJE"), compose), 1, 0);
    grid->addWidget(message_, 1, 1);
    grid->addWidget(composeLabel(texts("APRS_TIPO_MSG"), compose), 2, 0);
    auto* types = new QHBoxLayout;
    types->addWidget(confirmed_);
    types->addWidget(unconfirmed_);
    types->addStretch(1);
    grid->addLayout(types, 2, 1);
    // Spans all three rows, so the button stands centred beside both entries and the type choice.
    grid->addWidget(send_, 0, 2, 3, 1, Qt::AlignRight | Qt::AlignVCenter);
    // Entries take 60 % of the width from 20 % on.
    grid->setColumnStretch(0, 20);
    grid->setColumnStretch(1, 60);
    grid->setColumnStretch(2, 20);

    connectionState_->setObjectName(QStringLiteral("aprsConnection"));
    connectionState_->setStyleSheet(QStringLiteral("color: %1; font: 10pt \"Helvetica\";").arg(kText));

    auto* layout = new QVBoxLayout(this);
    // The chat and the compose area share the height 745 to 255; the connection label between them
    // has no stretch and keeps to its own height.
    layout->addWidget(textCons_, 745);
    layout->addWidget(connectionState_);
    layout->addWidget(compose, 255);

    destination_->setFocus();

    connect(&client_, &AprsClient::messageReceived, this,
            [this](const QString& from, const QString&, const QString& text) { showReceived(from, text); });
    connect(&client_, &AprsClient::ackReceived, this, &AprsPage::showAck);
    connect(&client_, &AprsClient::messageStateChanged, this, &AprsPage::showMessageState);
    connect(&client_, &AprsClient::loggedIn, this, [this] { connectionState_->setText(texts_("APRS_IS_CONNECTED")); });
    connect(&client_, &AprsClient::reconnectScheduled, this, [this](int pauseMs) {
        // Rounded up, so that a short pause does not show as 0 seconds: 5000 ms gives 5, 5001 ms
        // gives 6 and 1 ms gives 1.
        const int seconds = (pauseMs + 999) / 1000;
        connectionState_->setText(texts_("APRS_IS_RETRYING").replace(QStringLiteral("{0}"), QString::number(seconds)));
    });
}

void AprsPage::appendLine(const QString& line)
{
    textCons_->appendPlainText(line);
    // Jumps to the newest line even when the operator has scrolled up to read older ones.
    textCons_->verticalScrollBar()->setValue(textCons_->verticalScrollBar()->maximum());
}

void AprsPage::sendButton()
{
    const QString to = destination_->text();
    const QString text = message_->text();
    // An empty entry is ignored without a word; other faults are explained in the chat.
    if (to.isEmpty() || text.isEmpty())
        return;
    // The check comes before sending, so a refused message never reaches the client and gets no
    // id.
    if (const char* fault = faultText(AprsLines::messageFault(to, text))) {
        appendLine(texts_(fault)); // the message stays in its entry, to be mended
        return;
    }
    const bool numbered = confirmed_->isChecked();
    const std::optional<quint64> id = client_.sendTextMessage(to, text, numbered);
    if (!id) {
        appendLine(texts_("APRS_MSG_NO_CONNECTION")); // the message stays in its entry for another try
        return;
    }
    // All five values go into one arg() call: a "%1" typed in the message stays as it is, where
    // chained calls could replace it.
    const QString line = QStringLiteral("%1\t %2\t %3\t %4> %5")
                             .arg(texts_("APRS_CHAT_TO"), to.trimmed(), texts_("APRS_CHAT_TIME"), hourMinute(), text);
    // The pending mark is written here, because a state reported during sendTextMessage() finds no
    // entry in sent_ yet. `line` itself is kept without the mark, for setLine() to add the current
    // one.
    appendLine(numbered ? line + QStringLiteral("\t [%1]").arg(texts_("APRS_MSG_PENDING")) : line);
    // Must follow appendLine(), as the block just added is then the last one: the first line of an
    // empty chat gives a count of 1 and so block 0. Unnumbered messages are entered too, so a
    // state reported for one finds its line.
    sent_.insert(*id, {textCons_->document()->blockCount() - 1, line});
    // Cleared only once the client has taken the message; the destination stays for the next one.
    message_->clear();
}

void AprsPage::showMessageState(quint64 id, AprsOutgoingMessages::State state)
{
    const auto found = sent_.constFind(id);
    if (found == sent_.cend())
        return; // not the operator's, or sent before the page knew its id (its first state)
    // Before the erase below, which would leave `found` pointing at nothing.
    setLine(*found, stateText(state));
    if (state != AprsOutgoingMessages::State::Pending && state != AprsOutgoingMessages::State::Failed)
        sent_.erase(found); // Failed may still turn into acknowledged, when the answer comes late
}

void AprsPage::setLine(const SentLine& line, const char* state)
{
    const QTextBlock block = textCons_->document()->findBlockByNumber(line.block);
    if (!block.isValid())
        return;
    QTextCursor cursor(block);
    // Selects to the end of the block but not the break after it, so the insertion replaces this
    // one line and leaves the number of blocks unchanged.
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    // Built again from the text without a mark, so a new state replaces the old one: "[pending]"
    // gives way and does not pile up in front of the next. The view is read-only for the user, but
    // a QTextCursor can still edit its document.
    cursor.insertText(line.text + QStringLiteral("\t [%1]").arg(texts_(state)));
}

void AprsPage::showReceived(const QString& from, const QString& text)
{
    appendLine(QStringLiteral("%1\t %2\t %3\t %4> %5")
                   .arg(texts_("APRS_CHAT_FROM"), from, texts_("APRS_CHAT_TIME"), hourMinute(), text));
    // The popup is for an operator looking elsewhere; it is left out when the tab is in front or
    // the page was given no toast.
    if (toast_ && !tabIsCurrent_())
        toast_->showToast(texts_("APRS_POPUP") + from + QStringLiteral("\t: ") + text, Qt::blue, 150);
}

void AprsPage::showAck(const QString& from)
{
    // A line of its own that names just the station; the mark on the sent message changes
    // separately, through showMessageState().
    appendLine(QStringLiteral("%1\t %2\t %3").arg(texts_("APRS_CHAT_FROM"), from, texts_("APRS_CHAT_RECEIVED")));
}

} // namespace quokka
