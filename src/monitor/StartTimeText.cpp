// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitor/StartTimeText.h"

#include <QStringList>

namespace quokka {

bool StartTimeText::hasOtherForm(const QString& masterAddress)
{
    return masterAddress.trimmed().compare(QLatin1String(kOtherFormMaster), Qt::CaseInsensitive) == 0;
}

std::optional<QString> StartTimeText::cut(const QString& startPTT2, bool otherForm)
{
    // Split at each single blank, so two blanks in a row give an empty piece, as the master expects.
    if (otherForm) {
        const QStringList pieces = startPTT2.split(QLatin1Char(' '));
        if (pieces.size() < 2)
            return std::nullopt;
        return pieces[1].mid(2);
    }
    const QStringList byComma = startPTT2.split(QLatin1Char(','));
    if (byComma.size() < 3)
        return std::nullopt;
    const QStringList pieces = byComma[2].split(QLatin1Char(' '));
    if (pieces.size() < 2)
        return std::nullopt;
    return pieces[1].mid(3);
}

} // namespace quokka
