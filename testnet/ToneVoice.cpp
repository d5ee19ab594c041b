// SPDX-License-Identifier: GPL-3.0-or-later
#include "testnet/ToneVoice.h"

#include <QtEndian>
#include <cmath>
#include <numbers>

namespace quokka::testnet {

namespace {
// Generates a sine tone one frame at a time, carrying the phase from one nextFrame() to the next
// so that frames join without a jump until restart() returns it to zero.
constexpr int kSamplesPerFrame = 160;
constexpr double kSampleRate = 8000.0;
} // namespace

ToneVoice::ToneVoice(double hz, double amplitude)
    : step_(2.0 * std::numbers::pi * hz / kSampleRate), amplitude_(amplitude)
{
}

void ToneVoice::restart()
{
    phase_ = 0.0;
}

QByteArray ToneVoice::nextFrame()
{
    QByteArray frame(kSamplesPerFrame * 2, Qt::Uninitialized);
    for (int i = 0; i < kSamplesPerFrame; ++i) {
        const auto sample = qint16(std::lround(amplitude_ * std::sin(phase_)));
        qToLittleEndian(sample, frame.data() + 2 * i);
        // Wrapped to one turn so that the phase stays small and sin() keeps its precision however
        // long the tone lasts.
        phase_ = std::fmod(phase_ + step_, 2.0 * std::numbers::pi);
    }
    return frame;
}

} // namespace quokka::testnet
