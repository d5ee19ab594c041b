// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>
#include <chrono>

namespace quokka::testnet {

// A transmission in progress on a master: voice frames seen, no end frame yet.
struct ActiveTransmission {
    QString call;
    QString room;
    QString message;
    quint32 dmrId = 0;
    quint8 session = 0;
    QDateTime startedUtc;
    std::chrono::milliseconds elapsed{0};
};

} // namespace quokka::testnet
