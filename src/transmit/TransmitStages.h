// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>

namespace quokka {

// Which cleaning stages run on captured voice before it is framed (the TX Ctrl page's switches).
struct TransmitStages {
    bool highPass = true;         // mains hum and rumble
    bool noiseSuppression = true; // fans, hiss, the room
    bool gainControl = true;      // a steady level whatever the microphone gives

    bool operator==(const TransmitStages&) const = default;
};

// The switches as the window sets them and a capture thread reads them, frame by frame: a Save
// takes effect on the next frame, in a transmission or not.
class TransmitStageSwitch {
public:
    void set(TransmitStages stages)
    {
        bits_.store((stages.highPass ? 1u : 0u) | (stages.noiseSuppression ? 2u : 0u) | (stages.gainControl ? 4u : 0u));
    }
    TransmitStages get() const
    {
        const unsigned bits = bits_.load();
        return {(bits & 1u) != 0, (bits & 2u) != 0, (bits & 4u) != 0};
    }

private:
    std::atomic<unsigned> bits_{7u};
};

} // namespace quokka
