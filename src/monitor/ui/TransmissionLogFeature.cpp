// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitor/ui/TransmissionLogFeature.h"

#include "link/LinkController.h"
#include "monitor/TransmissionLogRow.h"
#include "monitor/ui/TransmissionLogView.h"
#include "shell/MainPage.h"

#include <QDateTime>

namespace quokka {

TransmissionLogFeature::TransmissionLogFeature(const Context& context) : firstName_(context.firstName)
{
    view_ = new TransmissionLogView(context.shell.texts);
    context.shell.mainPage.setTransmissionLog(view_);
    QObject::connect(&context.link, &LinkController::transmissionEnded, view_,
                     [this](const TransmissionEnd& end) { logTransmission(end.call, end.startTime); });
}

void TransmissionLogFeature::logTransmission(const QString& call, double startSeconds)
{
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(startSeconds * 1000.0));
    view_->addRow(transmissionLogRow(call, firstName_(call), start, QDateTime::currentDateTime()));
}

} // namespace quokka
