// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitor/ui/TransmissionLogView.h"

#include "config/lang/Texts.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>

namespace quokka {

// Sets up a list of four fixed columns and a fixed height, and adds new rows at its top. The texts
// given to addRow must follow the order of the header labels, although the header itself is
// hidden.
TransmissionLogView::TransmissionLogView(const Texts& texts, QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("logList"));
    setColumnCount(4);
    setHeaderLabels({texts("STRING_TIME"), texts("STRING_CALL"), texts("STRING_SLOT"), texts("STRING_DURATION")});
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setIndentation(5);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    const int widths[] = {100, 90, 140, 100};
    for (int column = 0; column < 4; ++column)
        setColumnWidth(column, widths[column]);
    // Otherwise the last column would grow past its 100 pixels to fill the view.
    header()->setStretchLastSection(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Six rows of 25 pixels.
    setFixedHeight(6 * 25 + 2 * frameWidth());
}

void TransmissionLogView::addRow(const QStringList& row)
{
    auto* item = new QTreeWidgetItem(row);
    insertTopLevelItem(0, item);
    scrollToItem(item);
    // Each row starts its own timer, so a list scrolled down jumps back after every addition.
    // Passing this as context cancels the call if the view is destroyed first.
    QTimer::singleShot(1000, this, [this] { scrollToTop(); });
}

} // namespace quokka
