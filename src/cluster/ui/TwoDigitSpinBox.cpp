// SPDX-License-Identifier: GPL-3.0-or-later
#include "cluster/ui/TwoDigitSpinBox.h"

#include <QFontMetrics>

namespace quokka {

// A spin box that shows 7 as 07 and judges typed text by its digits and range, starting at its
// minimum.
TwoDigitSpinBox::TwoDigitSpinBox(int minimum, int maximum, QWidget* parent) : QSpinBox(parent)
{
    setRange(minimum, maximum);
    setValue(minimum);
    // Three characters wide, as the arrows need room beside the two digits.
    setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 3 + 28);
}

QValidator::State TwoDigitSpinBox::validate(QString& text, int&) const
{
    if (text.isEmpty())
        return QValidator::Invalid;
    // Signs and blanks are refused here because toInt() would take "+5" or " 5" as 5.
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QValidator::Invalid;
    }
    bool ok = false;
    const int value = text.toInt(&ok);
    // With a range of 0 to 23, "2" and "23" are accepted and "24" is refused; there is no
    // intermediate state.
    return ok && value >= minimum() && value <= maximum() ? QValidator::Acceptable : QValidator::Invalid;
}

QString TwoDigitSpinBox::textFromValue(int value) const
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace quokka
