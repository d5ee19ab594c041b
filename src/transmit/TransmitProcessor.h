// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "transmit/TransmitStages.h"

#include <cstdint>
#include <memory>
#include <span>

namespace webrtc {
class AudioProcessing;
}

namespace quokka {

// Captured voice cleaned before it is framed: WebRTC's audio processing module (what desktop sound
// servers use) with its high-pass filter, noise suppression and adaptive digital gain control, at
// the link's 8 kHz. One per capture loop, used by its thread only; its estimators learn the room
// over the first second or so.
//
// The cleaning and the gain run as two modules so that the level between them can be read: VOX
// judges the cleaned voice before the gain control, which would raise what is left of a fan in
// the pauses along with a soft talker (measured in docs/performance.md).
class TransmitProcessor {
public:
    explicit TransmitProcessor(TransmitStages stages = {});
    ~TransmitProcessor();
    TransmitProcessor(const TransmitProcessor&) = delete;
    TransmitProcessor& operator=(const TransmitProcessor&) = delete;

    // Turns stages on and off between two frames; a stage turned on starts learning again.
    void setStages(TransmitStages stages);
    TransmitStages stages() const { return stages_; }

    // Cleans `samples` in place: whole 10 ms blocks (80 samples) of 8000 Hz mono. With every stage
    // off, the samples are left as they are.
    void process(std::span<std::int16_t> samples);

    // The RMS of the last samples processed after the high-pass and the noise suppression, before
    // the gain control.
    int cleanedRms() const { return cleanedRms_; }

private:
    std::unique_ptr<webrtc::AudioProcessing> cleaner_;  // high-pass and noise suppression
    std::unique_ptr<webrtc::AudioProcessing> gain_;     // gain control
    TransmitStages stages_;
    int cleanedRms_ = 0;
};

} // namespace quokka
