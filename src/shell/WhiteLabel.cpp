// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/WhiteLabel.h"

#include <QLabel>

namespace quokka {

QLabel* whiteLabel(QWidget* parent, const QString& text)
{
    // The colours come from the window-wide style sheet, so a label follows it wherever it is.
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

} // namespace quokka
