// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "aprs/AprsOutgoingMessages.h"

#include <QGroupBox>
#include <QHash>
#include <functional>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quokka {

class AprsClient;
class Texts;
class Toast;

// The APRS tab. The chat view lists what arrives and what the operator sends, each sent message
// with what became of it; the compose area sends a message, numbered ("Confirmed") or not; a line
// above it tells whether the APRS-IS server is connected.
class AprsPage : public QGroupBox {
    Q_OBJECT
public:
    // `toast` may be null (no toasts). By default the tab counts as current while the page is visible.
    AprsPage(const Texts& texts, AprsClient& client, Toast* toast, QWidget* parent = nullptr);

    // Tells whether the APRS tab is the main window's current tab (no toast then).
    void setTabIsCurrent(std::function<bool()> isCurrent) { tabIsCurrent_ = std::move(isCurrent); }

    // sendButton: the Send button's action.
    void sendButton();

    // Appends one line to the chat view and scrolls to it.
    void appendLine(const QString& line);

    QPlainTextEdit* textCons() const { return textCons_; }
    QLineEdit* destination() const { return destination_; }
    QLineEdit* message() const { return message_; }
    QAbstractButton* confirmed() const { return confirmed_; }
    QAbstractButton* unconfirmed() const { return unconfirmed_; }
    QPushButton* send() const { return send_; }
    QLabel* connectionState() const { return connectionState_; }

private:
    // A chat line of a message the operator sent, kept to show its state at its end.
    struct SentLine {
        int block;
        QString text;
    };

    void showReceived(const QString& from, const QString& text);
    void showAck(const QString& from);
    void showMessageState(quint64 id, AprsOutgoingMessages::State state);
    void setLine(const SentLine& line, const char* state);

    const Texts& texts_;
    AprsClient& client_;
    Toast* toast_;
    std::function<bool()> tabIsCurrent_;
    QPlainTextEdit* textCons_;
    QLineEdit* destination_;
    QLineEdit* message_;
    QAbstractButton* confirmed_;
    QAbstractButton* unconfirmed_;
    QPushButton* send_;
    QLabel* connectionState_;
    QHash<quint64, SentLine> sent_;
};

} // namespace quokka
