// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/LossConcealment.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace quokka {

// Bridges lost frames by repeating the last pitch period of the stored history. The first
// conceal() of a loss fixes the pitch, and next() then loops over that period with a running fade.
// heard() ends the loss, blends the seam and shifts the frame into the history, which concealed
// frames never enter.
void LossConcealment::reset()
{
    history_.fill(0);
    lostInARow_ = 0;
    synthesised_ = 0;
}

int LossConcealment::findPitch() const
{
    // Normalised correlation of the last 20 ms with itself one candidate period earlier.
    constexpr int kWindow = 160;
    const std::int16_t* end = history_.data() + kHistory;
    int best = kMinPitch;
    double bestScore = -1.0;
    for (int lag = kMinPitch; lag <= kMaxPitch; ++lag) {
        double cross = 0, energy = 0;
        const std::int16_t* a = end - kWindow;
        const std::int16_t* b = a - lag;
        for (int i = 0; i < kWindow; ++i) {
            cross += double(a[i]) * b[i];
            energy += double(b[i]) * b[i];
        }
        // The energy of the last 20 ms is the same for each lag, so only the earlier window's is
        // divided out. In silence the scores are all 0 and kMinPitch stays.
        const double score = energy > 0 ? cross / std::sqrt(energy) : 0;
        if (score > bestScore) {
            bestScore = score;
            best = lag;
        }
    }
    return best;
}

std::int16_t LossConcealment::next()
{
    const std::int16_t raw = history_[std::size_t(kHistory - pitch_ + position_)];
    position_ = (position_ + 1) % pitch_;
    const int faded = std::max(0, synthesised_ - kFadeStart);
    ++synthesised_;
    if (faded >= kFadeLength)
        return 0;
    // With 280 samples already made, faded is 200 and half the level remains.
    return std::int16_t(raw * (kFadeLength - faded) / kFadeLength);
}

void LossConcealment::conceal(std::span<std::int16_t, kFrame> out)
{
    if (lostInARow_ == 0) {
        pitch_ = findPitch();
        position_ = 0;
        synthesised_ = 0;
    }
    ++lostInARow_;
    for (auto& sample : out)
        sample = next();
}

void LossConcealment::heard(std::span<std::int16_t, kFrame> frame)
{
    // After 480 synthesised samples the repetition is silent, and the frame is left as it came.
    if (lostInARow_ > 0 && synthesised_ < kFadeStart + kFadeLength) {
        for (int i = 0; i < kBlend; ++i) {
            const int repeated = next();
            frame[std::size_t(i)] = std::int16_t((repeated * (kBlend - i) + frame[std::size_t(i)] * i) / kBlend);
        }
    }
    lostInARow_ = 0;
    std::memmove(history_.data(), history_.data() + kFrame, (kHistory - kFrame) * sizeof(std::int16_t));
    std::memcpy(history_.data() + (kHistory - kFrame), frame.data(), kFrame * sizeof(std::int16_t));
}

} // namespace quokka
