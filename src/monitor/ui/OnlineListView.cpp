// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitor/ui/OnlineListView.h"

#include <QHeaderView>

namespace quokka {

// Shows callsigns as rows of one column and, on a double-click, passes the selected one through
// lookupPage_ to open_. Both functions come from the creator, so the widget itself knows neither
// the address nor how a page is shown. showCalls replaces every row, which also drops the
// selection.
OnlineListView::OnlineListView(std::function<QUrl(const QString&)> lookupPage, std::function<void(const QUrl&)> open,
                               QWidget* parent)
    : QTreeWidget(parent), lookupPage_(std::move(lookupPage)), open_(std::move(open))
{
    setObjectName(QStringLiteral("logOnline"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(false);
    setIndentation(0);
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    header()->setStretchLastSection(true);
}

void OnlineListView::showCalls(const QStringList& calls)
{
    clearCalls();
    for (const QString& call : calls)
        addTopLevelItem(new QTreeWidgetItem({call}));
    if (topLevelItemCount() > 0)
        scrollToItem(topLevelItem(0));
}

void OnlineListView::clearCalls()
{
    clear();
}

void OnlineListView::logOnlineOnDoubleClick()
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    if (selected.isEmpty())
        return;
    const QString call = selected.front()->text(0);
    // Texts of up to three characters are not looked up: "ABC" stops here, "AB1C" goes on.
    if (call.size() <= 3)
        return;
    const QUrl page = lookupPage_(call);
    if (page.isValid())
        open_(page);
}

void OnlineListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The base class goes first so that it has handled the click before the selection is read.
    QTreeWidget::mouseDoubleClickEvent(event);
    logOnlineOnDoubleClick();
}

} // namespace quokka
