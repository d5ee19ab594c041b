// SPDX-License-Identifier: GPL-3.0-or-later
#include "cluster/ui/ClusterPage.h"

#include "shell/Dialogs.h"
#include "cluster/ClusterFeed.h"
#include "cluster/SpotPublisher.h"
#include "cluster/ui/SpotDialog.h"
#include "config/lang/Texts.h"
#include "shell/FeedListView.h"

#include <QDesktopServices>
#include <QEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quokka {
namespace {

constexpr int kRedrawMs = 5000;
constexpr int kVisibleRows = 12;
constexpr int kFrameWidth = 635;
constexpr QPoint kPublishButtonAt(460, 0);

} // namespace

ClusterPage::ClusterPage(Context context, QWidget* parent)
    : QWidget(parent)
    , context_(std::move(context))
    , runDialog_([](SpotDialog& window) { window.exec(); })
    , browser_([](const QUrl& url) { QDesktopServices::openUrl(url); })
{
    const Texts& texts = context_.texts;
    setObjectName(QStringLiteral("page"));

    auto* frame = new QGroupBox(texts("TXT_CORVANE"), this);
    frame->setMinimumWidth(kFrameWidth);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(0, 25, 0, 0);

    logCluster_ = new FeedListView(QStringLiteral("logCluster"),
                                   {texts("STRING_CALL"), texts("STRING_MESSAGE"), texts("STRING_DATE"), texts("STRING_SLOT")},
                                   {90, 300, 80, 125}, frame);
    logCluster_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A double-click anywhere on the list opens the selected spot, not only one on a row.
    logCluster_->viewport()->installEventFilter(this);
    frameLayout->addWidget(logCluster_);

    // The button sits across the frame's top edge, right of its title.
    publishButton_ = new QPushButton(texts("TXT_PUB_SPOTS"), frame);
    publishButton_->setObjectName(QStringLiteral("publishSpotsButton"));
    publishButton_->setStyleSheet(QStringLiteral("QPushButton { background: white; color: black; padding: 2px 8px; }"));
    publishButton_->adjustSize();
    publishButton_->move(kPublishButtonAt);
    publishButton_->raise();
    connect(publishButton_, &QPushButton::clicked, this, &ClusterPage::openPublishWindow);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 10, 4, 4);
    layout->addWidget(frame, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addStretch();

    connect(&context_.publisher, &SpotPublisher::answered, this, &ClusterPage::showAnswer);
    // The redraw runs for the whole run; with no poller it shows what the feed holds.
    connect(&redraw_, &QTimer::timeout, this, &ClusterPage::redrawSpots);
    redraw_.start(kRedrawMs);
}

void ClusterPage::redrawSpots()
{
    // The redraw runs every few seconds while the operator reads and picks spots: what is
    // selected stays selected (for the spots still in the feed) and the list stays where it was
    // scrolled to.
    QList<ClusterSpot> selected;
    for (const QTreeWidgetItem* item : logCluster_->selectedItems())
        selected.append(shown_.at(item->data(0, Qt::UserRole).toInt()));
    const QTreeWidgetItem* current = logCluster_->currentItem();
    const std::optional<ClusterSpot> currentSpot =
        current ? std::optional(shown_.at(current->data(0, Qt::UserRole).toInt())) : std::nullopt;
    QScrollBar* scroll = logCluster_->verticalScrollBar();
    const int scrolledTo = scroll->value();

    logCluster_->setUpdatesEnabled(false);
    clearSpots();
    // Taken whole at the start: the rows and the spots they stand for stay in step until the next redraw.
    shown_ = context_.feed.activeSpots();
    QList<QTreeWidgetItem*> items;
    items.reserve(shown_.size());
    for (qsizetype i = 0; i < shown_.size(); ++i) {
        const ClusterSpot& spot = shown_[i];
        auto* item = new QTreeWidgetItem({spot.callsign, spot.activityText, spot.spotDate, spot.roomOrTalkgroup});
        item->setData(0, Qt::UserRole, int(i));
        items.append(item);
    }
    logCluster_->addTopLevelItems(items);
    QItemSelectionModel* selection = logCluster_->selectionModel();
    for (qsizetype i = 0; i < shown_.size(); ++i) {
        const QModelIndex row = logCluster_->model()->index(int(i), 0);
        if (currentSpot && shown_[i] == *currentSpot)
            selection->setCurrentIndex(row, QItemSelectionModel::NoUpdate);
        if (selected.contains(shown_[i]))
            selection->select(row, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    logCluster_->doItemsLayout(); // the scroll range of the new rows, before going back
    scroll->setValue(scrolledTo);
    logCluster_->setUpdatesEnabled(true);
}

void ClusterPage::clearSpots()
{
    logCluster_->clear();
    shown_.clear();
}

void ClusterPage::logClusterOnDoubleClick()
{
    const QList<QTreeWidgetItem*> selected = logCluster_->selectedItems();
    if (selected.isEmpty())
        return;
    // With several rows selected, the one lowest in the list.
    QTreeWidgetItem* last = selected.front();
    for (QTreeWidgetItem* item : selected) {
        if (logCluster_->indexOfTopLevelItem(item) > logCluster_->indexOfTopLevelItem(last))
            last = item;
    }
    const ClusterSpot spot = shown_.at(last->data(0, Qt::UserRole).toInt());
    SpotDialog window(windowSetup(), context_.texts("MY_DLG_CLUSTER"), spot, this);
    runDialog_(window);
}

void ClusterPage::openPublishWindow()
{
    if (!context_.connected())
        return;
    SpotDialog window(windowSetup(), context_.texts("TXT_TELEGRAM"), context_.callsign(), QDate::currentDate(), this);
    runDialog_(window);
    if (const std::optional<SpotForm>& form = window.confirmedForm())
        context_.publisher.postSpot(*form);
}

SpotDialog::Setup ClusterPage::windowSetup()
{
    return {context_.texts, context_.dialogs, context_.logoFile, context_.iconFile,
            [this] { browser_(context_.clusterPage); }};
}

void ClusterPage::showAnswer(PublishAnswer answer)
{
    const Texts& texts = context_.texts;
    switch (answer) {
    case PublishAnswer::Published:
        context_.dialogs.showInfo(this, texts("MSG_SENT"), texts("MSG_SEND_OK"));
        break;
    case PublishAnswer::NotAllowed:
        context_.dialogs.showError(this, texts("BOX_ERROR"), texts("MSG_BANEADO"));
        break;
    case PublishAnswer::NoService:
        context_.dialogs.showError(this, texts("BOX_ERROR"), texts("MSG_ERROR_CONECT"));
        break;
    case PublishAnswer::Silent:
        break;
    }
}

bool ClusterPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == logCluster_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        logClusterOnDoubleClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quokka
