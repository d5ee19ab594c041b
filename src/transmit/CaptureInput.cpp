// SPDX-License-Identifier: GPL-3.0-or-later
#include "transmit/CaptureInput.h"

#include "audio/PaStream.h"
#include "link/Datagrams.h"

namespace quokka {

std::unique_ptr<PcmSource> CaptureInput::open(QString* error) const
{
    if (opener)
        return opener(error);
    // The device buffers 1120 frames (140 ms), room for the thread to be held up without an
    // overflow, and hands them over one 20 ms frame at a time; when they leave is the capture
    // loop's pacing (PacedInput), since a device may still deliver them in bursts.
    PaStream::Params params;
    params.direction = PaStream::Direction::Input;
    params.device = deviceIn;
    params.framesPerBuffer = Datagrams::kSamplesPerFrame;
    params.suggestedLatency = double(PaStream::kInputFrames) / params.sampleRate;
    return PaStream::open(params, error);
}

} // namespace quokka
