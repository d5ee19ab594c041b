// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quokka {

// Voice-operated switching on the input level, one decision per 20 ms frame: a frame louder than
// the threshold (strictly) keys, and `vox_delay` quiet frames in a row after the last loud one
// unkey. A loud frame during that hang time starts the count again from the full delay.
// Pure: the capture loop feeds it and acts on the edges it returns.
class Vox {
public:
    enum class Edge { None, On, Off };

    Vox(int threshold, int delayFrames) : threshold_(threshold), delay_(delayFrames) {}

    // The capture loop's start: the state follows push-to-talk. Already on, it gets the whole hang
    // time, so a transmission that runs when the loop starts is not cut by its first quiet frame.
    void reset(bool on)
    {
        on_ = on;
        hang_ = on ? delay_ : 0;
    }

    // `rms` is the frame's root mean square. A new transmission is keyed only while connected;
    // an edge is reported once, whether or not anyone honours it.
    Edge feed(int rms, bool connected)
    {
        if (rms > threshold_) {
            hang_ = delay_;
            if (!on_ && connected) {
                on_ = true;
                return Edge::On;
            }
            return Edge::None;
        }
        if (!on_)
            return Edge::None;
        if (--hang_ <= 0) {
            on_ = false;
            return Edge::Off;
        }
        return Edge::None;
    }

    bool on() const { return on_; }
    int hang() const { return hang_; }

private:
    int threshold_;
    int delay_;
    bool on_ = false;
    int hang_ = 0;
};

} // namespace quokka
