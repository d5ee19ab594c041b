// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitor/ui/MonitorPage.h"

#include "config/lang/Texts.h"
#include "monitor/ActiveQsoFeed.h"
#include "monitor/MonitorRows.h"
#include "monitor/StartTimeText.h"
#include "shell/FeedListView.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QMouseEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quokka {
namespace {

// Shows the active transmissions in a list with a country filter above it, and lets a double-click
// enter a row's room. A timer rebuilds the whole list each time from the feed, the filter, the
// directory and the master address, so a change in any of them shows at the next redraw without a
// notification. Filter changes come from three sides, the directory's values, the stored choice
// and the user's pick, and all end in updateFilterEntries. Only the user's pick emits
// countriesChosen.
constexpr int kRedrawMs = 1000;
constexpr int kFrameWidth = 635;
constexpr int kFilterCharacters = 12;

} // namespace

MonitorPage::MonitorPage(Context context, QWidget* parent) : QWidget(parent), context_(std::move(context))
{
    const Texts& texts = context_.texts;
    setObjectName(QStringLiteral("page"));

    auto* frame = new QGroupBox(texts("TXT_ENTER_ROOM"), this);
    frame->setMinimumWidth(kFrameWidth);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(0, 4, 0, 0);
    frameLayout->setSpacing(0);

    countryFilterBox_ = new QComboBox(frame);
    countryFilterBox_->setObjectName(QStringLiteral("filtro_combobox"));
    countryFilterBox_->setEditable(false);
    countryFilterBox_->setMinimumContentsLength(kFilterCharacters);
    countryFilterBox_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    countryFilterBox_->setPlaceholderText(CountryFilter::prompt());
    // activated reports user picks only, and also a repeated pick of the same entry, which
    // currentIndexChanged would miss.
    connect(countryFilterBox_, &QComboBox::activated, this, &MonitorPage::onFilterPicked);
    frameLayout->addWidget(countryFilterBox_, 0, Qt::AlignLeft);

    logMonitor_ = new FeedListView(
        QStringLiteral("logMonitor"),
        {texts("STRING_CALL"), texts("STRING_MESSAGE"), texts("STRING_SLOT"), texts("STRING_DURATION")},
        {115, 240, 150, 125}, frame);
    // A double-click anywhere on the list enters the selected row's room, not only one on a row.
    logMonitor_->viewport()->installEventFilter(this);
    frameLayout->addWidget(logMonitor_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 10, 4, 4);
    layout->addWidget(frame, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addStretch();

    // Single shot and restarted after each redraw, so a slow redraw delays the next one instead of
    // letting timeouts pile up.
    redraw_.setSingleShot(true);
    connect(&redraw_, &QTimer::timeout, this, [this] {
        redrawRows();
        redraw_.start(kRedrawMs);
    });
}

void MonitorPage::startRedraws()
{
    redraw_.start(kRedrawMs);
}

void MonitorPage::redrawRows()
{
    // Deletes the items and with them the selection, so no item pointer may be kept across
    // redraws.
    clearRows();
    // Asked again at each redraw, since the master setting can change while the page is open.
    const bool otherForm = StartTimeText::hasOtherForm(context_.masterAddress());
    const QList<MonitorRow> rows =
        monitorRows(context_.feed.activeQsos(), filter_.selectedCountries(), context_.directory(), otherForm);
    for (const MonitorRow& row : rows)
        logMonitor_->addTopLevelItem(new QTreeWidgetItem({row.call, row.message, row.room, row.time}));
    if (!rows.isEmpty())
        logMonitor_->scrollToItem(logMonitor_->topLevelItem(0));
}

void MonitorPage::clearRows()
{
    logMonitor_->clear();
}

void MonitorPage::setFilterValues(const QStringList& values)
{
    filter_.setValues(values);
    updateFilterEntries();
}

void MonitorPage::setChosenCountries(const QStringList& names)
{
    // Emits nothing, so applying the stored choice does not write it straight back to the
    // settings.
    filter_.setChosenNames(names);
    updateFilterEntries();
}

void MonitorPage::onFilterPicked(int index)
{
    if (index < 0)
        return;
    // The text must be read before updateFilterEntries clears the box and makes the index
    // meaningless.
    filter_.choose(countryFilterBox_->itemText(index));
    updateFilterEntries();
    emit countriesChosen(filter_.chosenNames());
}

void MonitorPage::updateFilterEntries()
{
    // Keeps the box's index and text signals quiet while its entries are replaced.
    const QSignalBlocker block(countryFilterBox_);
    countryFilterBox_->clear();
    countryFilterBox_->addItems(filter_.entries());
    // The prompt until the next choice.
    countryFilterBox_->setCurrentIndex(-1);
}

void MonitorPage::logMonitorOnDoubleClick()
{
    if (!context_.connected())
        return;
    const QList<QTreeWidgetItem*> selected = logMonitor_->selectedItems();
    if (selected.isEmpty())
        return;
    // Column 2 is the room, matching the order call, message, room, time in redrawRows.
    const QString room = selected.front()->text(2);
    if (room.isEmpty() || room == QLatin1String("DEVTEST"))
        return;
    context_.enterRoom(room);
}

bool MonitorPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == logMonitor_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // The row under the pointer is the one meant: the redraw between the two clicks may have
        // cleared what the first one selected. Off the rows, the selected row's room.
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (QTreeWidgetItem* row = logMonitor_->itemAt(at))
            logMonitor_->setCurrentItem(row);
        logMonitorOnDoubleClick();
        // False lets the list handle the double-click as well; the event is only observed here.
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quokka
