// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/AnswerDeadline.h"

#include <QNetworkReply>
#include <QTimer>

namespace quokka {

void limitAnswerToTransferTimeout(QNetworkReply* reply)
{
    const int limitMs = reply->request().transferTimeout();
    if (limitMs <= 0)
        return;
    // Parented to the reply: it goes with it, and never fires for a reply already gone.
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [reply] {
        if (reply->isRunning())
            reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, deadline, &QTimer::stop);
    deadline->start(limitMs);
}

} // namespace quokka
