// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/FeedListView.h"

#include <QHeaderView>

namespace quokka {
namespace {

#ifdef Q_OS_LINUX
constexpr int kListWidth = 645;
#else
constexpr int kListWidth = 638;
#endif
constexpr int kListHeight = 310;

} // namespace

FeedListView::FeedListView(const QString& objectName, const QStringList& headings,
                           std::initializer_list<int> columnWidths, QWidget* parent)
    : QTreeWidget(parent)
{
    setObjectName(objectName);
    setColumnCount(int(headings.size()));
    setHeaderLabels(headings);
    setRootIsDecorated(false);
    setIndentation(2);
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setStretchLastSection(false);
    header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    int column = 0;
    for (const int width : columnWidths)
        setColumnWidth(column++, width);
    setFixedSize(kListWidth, kListHeight);
}

} // namespace quokka
