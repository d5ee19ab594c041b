// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>
#include <QStringList>

namespace quokka {

// A read-only drop-down list: the operator can only pick one of the offered entries.
QComboBox* makeChooser(const QStringList& entries, QWidget* parent);

// Shows `text` in the chooser. A value that is not among the entries (a device that went away, a
// hand-edited file) is still shown and kept, so that saving never silently changes it.
void showInChooser(QComboBox* chooser, const QString& text);

// Shows `text` only when it is among the entries; otherwise the chooser shows nothing.
void selectIfOffered(QComboBox* chooser, const QString& text);

// Replaces the entries, keeping the shown text when it is still offered.
void setChooserEntries(QComboBox* chooser, const QStringList& entries);

} // namespace quokka
