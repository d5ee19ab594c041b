// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace quokka::testnet {

// One "DPCM" voice or end frame with its fields decoded.
struct DpcmFrame {
    static constexpr quint8 kVoice = 1;
    static constexpr quint8 kEnd = 16;

    QString call;
    QString room;          // as carried: at most 8 characters
    quint32 dmrId = 0;     // 24 bits on the wire
    quint16 sequence = 0;
    quint8 rssi = 1;
    quint8 type = kVoice;
    quint8 session = 0;
    QByteArray pcm;        // 320 bytes; an end frame carries zeros
};

} // namespace quokka::testnet
