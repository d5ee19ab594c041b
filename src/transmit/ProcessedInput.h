// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/PcmSource.h"
#include "transmit/TransmitProcessor.h"

#include <memory>

namespace quokka {

// A sound input whose frames come cleaned by the stages the switch has on at each read (see
// TransmitProcessor). Without a switch the frames come as the input gives them.
//
// The processor lives in `processor`, made at the first read and kept by the capture loop: when a
// lost input opens again, the room is still the one the estimators learnt, and a talker who is
// already speaking is not taken for its noise.
class ProcessedInput final : public PcmSource {
public:
    ProcessedInput(PcmSource& input, std::shared_ptr<const TransmitStageSwitch> stages,
                   std::unique_ptr<TransmitProcessor>& processor);

    bool read(std::span<std::int16_t> samples) override;

    // What VOX judges of the last frame read: its RMS after the cleaning, before the gain control
    // (TransmitProcessor::cleanedRms); as read when nothing processes it.
    int voxLevel() const { return voxLevel_; }
    std::optional<long> available() const override { return input_.available(); }
    void stop() override { input_.stop(); }

private:
    PcmSource& input_;
    std::shared_ptr<const TransmitStageSwitch> stages_;
    std::unique_ptr<TransmitProcessor>& processor_; // the capture thread's
    int voxLevel_ = 0;
};

} // namespace quokka
