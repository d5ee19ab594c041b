// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitor/ui/TransmissionLogFeature.h"

#include "link/LinkController.h"
#include "monitor/TransmissionLogRow.h"
#include "monitor/ui/RoomTimelineView.h"
#include "monitor/ui/TransmissionLogView.h"
#include "shell/MainPage.h"

#include <QDateTime>

namespace quokka {

TransmissionLogFeature::TransmissionLogFeature(const Context& context) : firstName_(context.firstName)
{
    view_ = new TransmissionLogView(context.shell.texts);
    context.shell.mainPage.setTransmissionLog(view_);
    timeline_ = new RoomTimelineView;
    context.shell.mainPage.setRoomTimeline(timeline_);
    QObject::connect(&context.link, &LinkController::transmissionEnded, view_,
                     [this](const TransmissionEnd& end) { logTransmission(end.call, end.startTime, end.room); });
}

void TransmissionLogFeature::logTransmission(const QString& call, double startSeconds, const QString& room)
{
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(startSeconds * 1000.0));
    const QDateTime now = QDateTime::currentDateTime();
    view_->addRow(transmissionLogRow(call, firstName_(call), start, now));
    timeline_->addTransmission(room, call, start, now);
}

} // namespace quokka
