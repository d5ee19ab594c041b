// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "testnet/VoiceSource.h"

#include <QtGlobal>
#include <vector>

namespace quokka::testnet {

// A recorded clip, from its start at each transmission, looping when a transmission outlasts it.
class ClipVoice : public VoiceSource {
public:
    explicit ClipVoice(std::vector<qint16> samples);

    void restart() override;
    QByteArray nextFrame() override;

private:
    std::vector<qint16> samples_;
    std::size_t position_ = 0;
};

} // namespace quokka::testnet
