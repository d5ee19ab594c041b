// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace quokka {

class Texts;

// A modal window with a read-only, scrollable text: what the eQSL and QRZ services answered.
class InformationDialog : public QDialog {
    Q_OBJECT
public:
    InformationDialog(const Texts& texts, const QString& title, const QString& message, QWidget* parent = nullptr);

    QPlainTextEdit* textArea() const { return text_; }

private:
    QPlainTextEdit* text_;
};

} // namespace quokka
