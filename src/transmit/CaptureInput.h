// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/PcmSource.h"
#include "transmit/TransmitStages.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace quokka {

// How a capture loop gets its sound input: 8000 Hz mono 16-bit from the `inputDeviceNumber` setting (none: the
// system's default input) through PortAudio, unless a test or a benchmark supplies another source.
struct CaptureInput {
    using Opener = std::function<std::unique_ptr<PcmSource>(QString* error)>;

    std::optional<int> deviceIn;
    Opener opener;
    // The cleaning stages the loop applies to every frame it reads; none: frames as captured.
    std::shared_ptr<const TransmitStageSwitch> processing;

    // Null when the input cannot be opened, with the system's text in `error`.
    std::unique_ptr<PcmSource> open(QString* error) const;
};

} // namespace quokka
