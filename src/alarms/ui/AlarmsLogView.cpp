// SPDX-License-Identifier: GPL-3.0-or-later
#include "alarms/ui/AlarmsLogView.h"

#include "shell/AppStyle.h"

#include <QFont>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace quokka {

AlarmsLogView::AlarmsLogView(QWidget* parent) : QWidget(parent), logmsglog_(new QPlainTextEdit(this))
{
    logmsglog_->setObjectName(QStringLiteral("logmsglog"));
    logmsglog_->setReadOnly(true);
    logmsglog_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    logmsglog_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    logmsglog_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    logmsglog_->setFont(QFont(QStringLiteral("Helvetica"), 14, QFont::Bold));
    logmsglog_->setStyleSheet(QStringLiteral("QPlainTextEdit { color: yellow; background-color: %1; }")
                                  .arg(QLatin1String(kBackgroundColor)));
    const QFontMetrics metrics(logmsglog_->font());
    logmsglog_->setFixedHeight(kVisibleLines * metrics.lineSpacing() + 2 * logmsglog_->frameWidth()
                               + 2 * int(logmsglog_->document()->documentMargin()));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(logmsglog_);
    layout->addStretch();
}

void AlarmsLogView::showLog(const QString& text)
{
    logmsglog_->setPlainText(text);
}

} // namespace quokka
