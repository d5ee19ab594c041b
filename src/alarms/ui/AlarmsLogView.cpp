// SPDX-License-Identifier: GPL-3.0-or-later
#include "alarms/ui/AlarmsLogView.h"

#include "shell/AppStyle.h"

#include <QFont>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace quokka {

// Builds a read-only log box of fixed height at the top of the tab; showLog() then replaces its
// text as a whole.
AlarmsLogView::AlarmsLogView(QWidget* parent) : QWidget(parent), logEdit_(new QPlainTextEdit(this))
{
    logEdit_->setObjectName(QStringLiteral("logmsglog"));
    logEdit_->setReadOnly(true);
    logEdit_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Breaks between words where possible, and inside a word only when it is too long for a line.
    logEdit_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    logEdit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    logEdit_->setFont(QFont(QStringLiteral("Helvetica"), 14, QFont::Bold));
    logEdit_->setStyleSheet(QStringLiteral("QPlainTextEdit { color: yellow; background-color: %1; }")
                                  .arg(QLatin1String(kBackgroundColor)));
    // Measured after the font is set, because the height follows its line spacing. With a spacing
    // of 20, a frame of 1 and a margin of 4 it is 15 * 20 + 2 + 8 = 310 pixels.
    const QFontMetrics metrics(logEdit_->font());
    logEdit_->setFixedHeight(kVisibleLines * metrics.lineSpacing() + 2 * logEdit_->frameWidth()
                               + 2 * int(logEdit_->document()->documentMargin()));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(logEdit_);
    // Takes up the spare height below the box.
    layout->addStretch();
}

void AlarmsLogView::showLog(const QString& text)
{
    logEdit_->setPlainText(text);
}

} // namespace quokka
