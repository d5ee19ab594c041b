// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace quokka {

// Fills the place of a lost 20 ms frame of 8 kHz speech, after ITU-T G.711 Appendix I: the last
// pitch period heard is repeated, full for the first 10 ms and then fading by a fifth every 10 ms,
// so that a loss of one frame passes unnoticed and a longer one fades to silence after 60 ms. The
// first frame heard after a loss is blended in over a few milliseconds of the repetition, so the
// seam does not click. No allocation; the pitch search runs once per loss, not per frame.
class LossConcealment {
public:
    static constexpr int kFrame = 160;

    // A frame that arrived and is about to be played; after a loss its start is blended into the
    // repetition in place.
    void heard(std::span<std::int16_t, kFrame> frame);
    // The next lost frame's stand-in.
    void conceal(std::span<std::int16_t, kFrame> out);
    // A new transmission: nothing before it is continued.
    void reset();

    // Frames concealed since the last one heard.
    int lostInARow() const { return lostInARow_; }

private:
    static constexpr int kHistory = 390;         // 48.75 ms: three periods of the lowest pitch and more
    static constexpr int kMinPitch = 40;         // 5 ms, 200 Hz
    static constexpr int kMaxPitch = 120;        // 15 ms, 66.7 Hz
    static constexpr int kFadeStart = 80;        // 10 ms at full level
    static constexpr int kFadeLength = 400;      // then down to nothing over 50 ms
    static constexpr int kBlend = 32;            // 4 ms seam after a loss

    int findPitch() const;
    std::int16_t next(); // one sample of the repetition, faded, advancing the position

    std::array<std::int16_t, kHistory> history_{}; // oldest first
    int pitch_ = kMinPitch;
    int position_ = 0;   // within the repeated period
    int synthesised_ = 0; // samples made since the loss began
    int lostInARow_ = 0;
};

} // namespace quokka
