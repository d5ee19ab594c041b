// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/StatusBar.h"

#include <QColor>
#include <QHBoxLayout>
#include <QLabel>

namespace quokka {

// Lays out four labels in one row and changes them only through its setters. The notice takes all
// the stretch, so the clocks and the quality dot keep their natural width. The dot stays hidden,
// taking no room, until setLinkQuality shows it, and clearLinkQuality hides it again.
StatusBar::StatusBar(QWidget* parent)
    : QWidget(parent), utc_(new QLabel(this)), notice_(new QLabel(this)), local_(new QLabel(this)),
      quality_(new QLabel(this))
{
    quality_->setObjectName(QStringLiteral("linkQuality"));
    quality_->setText(QStringLiteral("\u25CF"));
    quality_->hide();
    setObjectName(QStringLiteral("statusBar"));
    utc_->setObjectName(QStringLiteral("utcClock"));
    local_->setObjectName(QStringLiteral("localClock"));
    local_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    notice_->setObjectName(QStringLiteral("statusNotice"));
    notice_->setTextFormat(Qt::PlainText);
    notice_->setAlignment(Qt::AlignCenter);
    // A long error text is cut rather than widening the window, whose size is fixed.
    notice_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 2, 6, 2);
    row->addWidget(utc_);
    row->addWidget(notice_, 1);
    row->addWidget(quality_);
    row->addWidget(local_);
}

void StatusBar::showNotice(const QString& text)
{
    notice_->setText(text);
    // The label may show only part of a long text; the tooltip holds all of it.
    notice_->setToolTip(text);
}

void StatusBar::clearNotice()
{
    notice_->clear();
    notice_->setToolTip(QString());
}

void StatusBar::setLinkQuality(const QColor& colour, const QString& figures)
{
    // name() gives the colour as #rrggbb, so pure green becomes "color: #00ff00"; any transparency
    // is dropped.
    quality_->setStyleSheet(QStringLiteral("color: %1").arg(colour.name()));
    quality_->setToolTip(figures);
    quality_->show();
}

void StatusBar::clearLinkQuality()
{
    quality_->hide();
    // The old figures go too, so nothing of the last link remains on the hidden dot.
    quality_->setToolTip(QString());
}

void StatusBar::setClocks(const QString& utc, const QString& local)
{
    utc_->setText(utc);
    local_->setText(local);
}

} // namespace quokka
