// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace quokka::testnet {

// What a bot says: 20 ms of 8 kHz mono 16-bit little-endian PCM at a time.
class VoiceSource {
public:
    virtual ~VoiceSource() = default;
    // Called at the start of each transmission.
    virtual void restart() = 0;
    // 320 bytes.
    virtual QByteArray nextFrame() = 0;
};

} // namespace quokka::testnet
