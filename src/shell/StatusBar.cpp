// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/StatusBar.h"

#include <QHBoxLayout>
#include <QLabel>

namespace quokka {

StatusBar::StatusBar(QWidget* parent) : QWidget(parent), utc_(new QLabel(this)), local_(new QLabel(this))
{
    setObjectName(QStringLiteral("statusBar"));
    utc_->setObjectName(QStringLiteral("utcClock"));
    local_->setObjectName(QStringLiteral("localClock"));
    local_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 2, 6, 2);
    row->addWidget(utc_);
    row->addStretch();
    row->addWidget(local_);
}

void StatusBar::setClocks(const QString& utc, const QString& local)
{
    utc_->setText(utc);
    local_->setText(local);
}

} // namespace quokka
