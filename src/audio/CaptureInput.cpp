// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/CaptureInput.h"

#include "audio/PaStream.h"

namespace quokka {

// Uses the opener when one is set, and otherwise opens deviceIn through PortAudio.
std::unique_ptr<PcmSource> CaptureInput::open(QString* error) const
{
    if (opener)
        return opener(error);
    return PaStream::openInput(deviceIn, error);
}

} // namespace quokka
