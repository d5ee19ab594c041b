// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/ui/InformationDialog.h"

#include "config/lang/Texts.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quokka {

// Builds a fixed-size window around a read-only text field and one button that closes it. All the
// work is done in this constructor; the caller only has to run the dialog.
InformationDialog::InformationDialog(const Texts& texts, const QString& title, const QString& message, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(title);
    setModal(true);
    setStyleSheet(QStringLiteral("QDialog { background-color: #17202A; }"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    text_ = new QPlainTextEdit(this);
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Long words without blanks are broken too, so no line runs out of view sideways.
    text_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Set as plain text, so markup in an answer is displayed as characters, not rendered.
    text_->setPlainText(message);

    auto* accept = new QPushButton(texts("MY_BTN_ACEPT"), this);
    // Without this, Enter pressed elsewhere in the dialog could trigger the button.
    accept->setAutoDefault(false);
    connect(accept, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(accept, 0, Qt::AlignHCenter);

    setFixedSize(450, 300);
    if (parent)
        move(parent->window()->pos() + QPoint(110, 75));
    text_->setFocus();
}

} // namespace quokka
