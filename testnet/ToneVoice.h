// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "testnet/VoiceSource.h"

namespace quokka::testnet {

// A sine tone, continuous across frames.
class ToneVoice : public VoiceSource {
public:
    explicit ToneVoice(double hz, double amplitude = 8000.0);

    void restart() override;
    QByteArray nextFrame() override;

private:
    double step_;
    double amplitude_;
    double phase_ = 0.0;
};

} // namespace quokka::testnet
