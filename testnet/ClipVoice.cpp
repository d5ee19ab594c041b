// SPDX-License-Identifier: GPL-3.0-or-later
#include "testnet/ClipVoice.h"

#include <QtEndian>

namespace quokka::testnet {

namespace {
// Cuts the clip into frames of 160 little-endian samples, with position_ carrying over between
// calls until restart() rewinds it.
constexpr int kSamplesPerFrame = 160;
}

ClipVoice::ClipVoice(std::vector<qint16> samples) : samples_(std::move(samples))
{
}

void ClipVoice::restart()
{
    position_ = 0;
}

QByteArray ClipVoice::nextFrame()
{
    QByteArray frame(kSamplesPerFrame * 2, '\0');
    // Silence for an empty clip, where the modulo below would divide by zero.
    if (samples_.empty())
        return frame;
    for (int i = 0; i < kSamplesPerFrame; ++i) {
        qToLittleEndian(samples_[position_], frame.data() + 2 * i);
        position_ = (position_ + 1) % samples_.size();
    }
    return frame;
}

} // namespace quokka::testnet
