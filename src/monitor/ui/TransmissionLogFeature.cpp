// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitor/ui/TransmissionLogFeature.h"

#include "link/LinkController.h"
#include "monitor/TransmissionLogRow.h"
#include "monitor/ui/RoomTimelineView.h"
#include "monitor/ui/TransmissionLogView.h"
#include "shell/MainPage.h"

#include <QDateTime>
#include <QTreeWidgetItem>

namespace quokka {

// Creates the log list and the timeline, places both on the main page and records each ended
// transmission in both. The link's signal runs logTransmission first and then sets the tooltip on
// row 0, so it relies on addRow inserting at the top. A direct call of logTransmission adds the
// same row and bar but sets no quality tooltip.
TransmissionLogFeature::TransmissionLogFeature(const Context& context) : firstName_(context.firstName)
{
    view_ = new TransmissionLogView(context.shell.texts);
    context.shell.mainPage.setTransmissionLog(view_);
    timeline_ = new RoomTimelineView;
    context.shell.mainPage.setRoomTimeline(timeline_);
    QObject::connect(&context.link, &LinkController::transmissionEnded, view_,
                     [this, &texts = context.shell.texts](const TransmissionEnd& end) {
                         logTransmission(end.call, end.startTime, end.room);
                         // The row keeps how the transmission came through: one text, shared by
                         // its columns, as the log grows for as long as the client runs.
                         if (QTreeWidgetItem* row = view_->topLevelItem(0)) {
                             const QString quality = linkQualityText(texts, end.quality);
                             for (int column = 0; column < row->columnCount(); ++column)
                                 row->setToolTip(column, quality);
                         }
                     });
}

void TransmissionLogFeature::logTransmission(const QString& call, double startSeconds, const QString& room)
{
    // Seconds are scaled before the cast so that fractions survive: 1.25 becomes 1250 ms.
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(startSeconds * 1000.0));
    // The end is the moment of this call, so a late call lengthens the transmission. One reading
    // serves both the row and the bar, which keeps their ends equal.
    const QDateTime now = QDateTime::currentDateTime();
    view_->addRow(transmissionLogRow(call, firstName_(call), start, now));
    timeline_->addTransmission(room, call, start, now);
}

} // namespace quokka
