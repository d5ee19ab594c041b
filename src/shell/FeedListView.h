// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QTreeWidget>
#include <initializer_list>

namespace quokka {

// The twelve-row list of a feed tab (Monitor, Corvane): heading row, left-aligned columns of the
// given widths, no tree decoration, read-only, and the tabs' common size.
class FeedListView : public QTreeWidget {
    Q_OBJECT
public:
    FeedListView(const QString& objectName, const QStringList& headings, std::initializer_list<int> columnWidths,
                 QWidget* parent = nullptr);
};

} // namespace quokka
