// SPDX-License-Identifier: GPL-3.0-or-later
#include "transmit/CaptureInput.h"

#include "audio/PaStream.h"
#include "link/Datagrams.h"

namespace quokka {

std::unique_ptr<PcmSource> CaptureInput::open(QString* error) const
{
    if (opener)
        return opener(error);
    // The device buffers 1120 frames (140 ms) but hands them over one 20 ms frame at a time:
    // 1120-frame periods would deliver seven frames at once every 140 ms, and they would go out on
    // the link in bursts that a listener's 40 ms cushion cannot bridge.
    PaStream::Params params;
    params.direction = PaStream::Direction::Input;
    params.device = deviceIn;
    params.framesPerBuffer = Datagrams::kSamplesPerFrame;
    params.suggestedLatency = double(PaStream::kInputFrames) / params.sampleRate;
    return PaStream::open(params, error);
}

} // namespace quokka
