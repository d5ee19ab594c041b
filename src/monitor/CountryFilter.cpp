// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitor/CountryFilter.h"

#include <algorithm>

namespace quokka {
namespace {

constexpr QChar kIdeographicSpace(0x3000);
constexpr QChar kCheckMark(0x2713);

QString trimmedLower(const QString& key)
{
    // QString::trimmed() takes U+3000 for the white space it is.
    return key.trimmed().toLower();
}

} // namespace

void CountryFilter::choose(const QString& shownEntry)
{
    QString key = shownEntry;
    key.replace(kCheckMark, kIdeographicSpace);
    if (selected_values_.contains(key)) {
        selected_values_.removeAll(key);
        selected_country_.removeAll(trimmedLower(key));
        return;
    }
    selected_values_.append(key);
    selected_country_.append(trimmedLower(key));
    std::sort(selected_values_.begin(), selected_values_.end());
    std::sort(selected_country_.begin(), selected_country_.end());
}

QStringList CountryFilter::entries() const
{
    QStringList shown;
    shown.reserve(values_.size());
    for (const QString& value : values_) {
        if (selected_values_.contains(value) && value.startsWith(kIdeographicSpace))
            shown << kCheckMark + value.mid(1);
        else
            shown << value;
    }
    return shown;
}

} // namespace quokka
