// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <chrono>
#include <cstddef>

namespace quokka::testnet {

// A talking station: a real UDP client of one master.
struct BotConfig {
    QString call;
    quint32 dmrId = 0;
    QString room;
    std::size_t master = 0;                      // index into the network's masters
    QString code = QStringLiteral("0000");       // access code sent in its LOGIN
    QString device = QStringLiteral("ANDROID");  // INFO device name, shown in whois.json
    QString version = QStringLiteral("0.12");
    QString message = {};                        // PMSG text, shown in active.json
    std::chrono::milliseconds firstTalk{2000};   // first transmission this long after its ACK
    std::chrono::milliseconds every{0};          // between transmission starts; 0: only when asked (talk)
    std::chrono::milliseconds talk{3000};        // length of each transmission
    double toneHz = 440.0;                       // what it says when wavFile is empty
    QString wavFile = {};                        // RIFF WAV, 8 kHz mono 16-bit, played in a loop
};

} // namespace quokka::testnet
