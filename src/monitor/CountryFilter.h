// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace quokka {

// The Monitor's country filter: the entries the room directory offers (`values`, each preceded by
// U+3000) and the operator's choice among them, which outlives every directory load (and the run:
// config.ini keeps it). Choosing an entry selects it, choosing it again deselects it.
class CountryFilter {
public:
    // What the box shows while no choice is being made, in every language.
    static QString prompt() { return QStringLiteral("Seleccione"); }

    void setValues(const QStringList& values) { values_ = values; }
    const QStringList& values() const { return values_; }

    // onFilterPicked: `shownEntry` is the entry's text as the box showed it (with or without
    // its check mark).
    void choose(const QString& shownEntry);

    // The choice as config.ini keeps it: the chosen entries without their U+3000 ("ALL", "SPAIN").
    QStringList chosenNames() const;
    // The choice taken back from those names, whatever entries the directory offers now.
    void setChosenNames(const QStringList& names);

    // updateFilterEntries: the box's entries, a selected one with "✓" in place of its U+3000.
    QStringList entries() const;

    const QStringList& selectedEntries() const { return selectedEntries_; }
    // The selection trimmed and in lower case, sorted by code point ("ALL" gives "all").
    const QStringList& selectedCountries() const { return selectedCountries_; }

private:
    QStringList values_;
    QStringList selectedEntries_;
    QStringList selectedCountries_;
};

} // namespace quokka
