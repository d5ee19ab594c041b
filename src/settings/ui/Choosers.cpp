// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ui/Choosers.h"

namespace quokka {

// Builds and repositions drop-down lists in which index -1 means nothing is shown, matching texts
// whole and with regard to case.
QComboBox* makeChooser(const QStringList& entries, QWidget* parent)
{
    auto* chooser = new QComboBox(parent);
    chooser->setEditable(false);
    chooser->addItems(entries);
    // addItems() on an empty box selects its first entry; -1 undoes that, so nothing looks chosen
    // before a value is loaded.
    chooser->setCurrentIndex(-1);
    return chooser;
}

void showInChooser(QComboBox* chooser, const QString& text)
{
    if (text.isEmpty()) {
        chooser->setCurrentIndex(-1);
        return;
    }
    int index = chooser->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        chooser->addItem(text);
        index = chooser->count() - 1;
    }
    chooser->setCurrentIndex(index);
}

void selectIfOffered(QComboBox* chooser, const QString& text)
{
    chooser->setCurrentIndex(text.isEmpty() ? -1 : chooser->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void setChooserEntries(QComboBox* chooser, const QStringList& entries)
{
    const QString shown = chooser->currentText();
    // Refilling would otherwise announce passing selections. Listeners also hear nothing when the
    // shown text is dropped and index becomes -1.
    const QSignalBlocker block(chooser);
    chooser->clear();
    chooser->addItems(entries);
    const int index = chooser->findText(shown, Qt::MatchExactly | Qt::MatchCaseSensitive);
    chooser->setCurrentIndex(index);
}

} // namespace quokka
