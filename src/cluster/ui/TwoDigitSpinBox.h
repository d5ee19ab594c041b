// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSpinBox>

namespace quokka {

// The hour and minute boxes of the publishing window: the value shown with two digits, and every
// keystroke refused unless the text it leads to is all digits with a value in the box's range, so
// the box can be neither emptied nor pushed out of range by typing.
class TwoDigitSpinBox : public QSpinBox {
    Q_OBJECT
public:
    TwoDigitSpinBox(int minimum, int maximum, QWidget* parent = nullptr);

    QValidator::State validate(QString& text, int& position) const override;

protected:
    QString textFromValue(int value) const override;
};

} // namespace quokka
