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
    // Turns the shown text back into the stored form: "✓SPAIN" becomes U+3000 plus "SPAIN", is
    // found among the selected entries and gets deselected.
    key.replace(kCheckMark, kIdeographicSpace);
    if (selectedEntries_.contains(key)) {
        selectedEntries_.removeAll(key);
        selectedCountries_.removeAll(trimmedLower(key));
        return;
    }
    selectedEntries_.append(key);
    selectedCountries_.append(trimmedLower(key));
    // Each list is sorted by itself, so equal positions need not mean the same country: "B" and
    // "a" sort as B, a here but as a, b in lower case.
    std::sort(selectedEntries_.begin(), selectedEntries_.end());
    std::sort(selectedCountries_.begin(), selectedCountries_.end());
}

QStringList CountryFilter::chosenNames() const
{
    QStringList names;
    names.reserve(selectedEntries_.size());
    for (const QString& entry : selectedEntries_)
        names << (entry.startsWith(kIdeographicSpace) ? entry.mid(1) : entry);
    return names;
}

void CountryFilter::setChosenNames(const QStringList& names)
{
    selectedEntries_.clear();
    selectedCountries_.clear();
    for (const QString& name : names) {
        // Puts back the U+3000 that chosenNames() removed, so the entries match those of the
        // directory again. Empty and repeated names are dropped.
        const QString entry = kIdeographicSpace + name;
        if (name.isEmpty() || selectedEntries_.contains(entry))
            continue;
        selectedEntries_.append(entry);
        selectedCountries_.append(trimmedLower(entry));
    }
    std::sort(selectedEntries_.begin(), selectedEntries_.end());
    std::sort(selectedCountries_.begin(), selectedCountries_.end());
}

QStringList CountryFilter::entries() const
{
    QStringList shown;
    shown.reserve(values_.size());
    // Keeps the directory's order. A selected entry that the directory doesn't offer now is not
    // shown but stays selected.
    for (const QString& value : values_) {
        if (selectedEntries_.contains(value) && value.startsWith(kIdeographicSpace))
            shown << kCheckMark + value.mid(1);
        else
            shown << value;
    }
    return shown;
}

} // namespace quokka
