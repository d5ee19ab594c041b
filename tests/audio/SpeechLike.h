// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace quokka::test {

// A signal with the rhythm of speech, at 8 kHz: voiced syllables (a gliding fundamental and its
// harmonics) of 120 to 280 ms, 40 to 120 ms dips between them, and a pause of 300 to 700 ms after
// every few syllables; during a pause the signal is `floorDbfs` of white noise (or silence).
// `levelDbfs` is the RMS while talking (the frames a syllable covers), what a loudness meter of
// speech reads; peaks run about 12 dB above it.
struct SpeechLike {
    static constexpr int kRate = 8000;
    static constexpr int kFrame = 160;

    std::vector<std::int16_t> samples;
    std::vector<bool> talking; // per 20 ms frame

    static SpeechLike make(double seconds, double levelDbfs, unsigned seed = 1, double floorDbfs = -200.0)
    {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> uniform(0.0, 1.0);
        std::normal_distribution<double> white(0.0, 1.0);
        const std::size_t total = std::size_t(seconds * kRate) / kFrame * kFrame;
        std::vector<double> voice(total, 0.0);
        std::vector<bool> inSyllable(total, false);
        std::size_t at = std::size_t(0.1 * kRate);
        double phase = 0;
        int syllablesLeft = 3;
        while (at < total) {
            const std::size_t length = std::size_t((0.12 + 0.16 * uniform(random)) * kRate);
            const double f0 = 100 + 80 * uniform(random);
            const double glide = (uniform(random) - 0.5) * 40;
            const double loudness = 0.5 + 0.5 * uniform(random);
            for (std::size_t i = 0; i < length && at + i < total; ++i) {
                const double t = double(i) / double(length);
                const double envelope = loudness * std::sin(3.14159265358979 * t);
                phase += 2 * 3.14159265358979 * (f0 + glide * t) / kRate;
                double s = 0;
                for (int h = 1; h <= 12; ++h)
                    s += std::sin(h * phase) / h;
                voice[at + i] = envelope * s;
                inSyllable[at + i] = true;
            }
            at += length;
            if (--syllablesLeft == 0) {
                syllablesLeft = 2 + int(4 * uniform(random));
                at += std::size_t((0.3 + 0.4 * uniform(random)) * kRate);
            } else {
                at += std::size_t((0.04 + 0.08 * uniform(random)) * kRate);
            }
        }
        SpeechLike out;
        const std::size_t frames = total / kFrame;
        out.talking.assign(frames, false);
        double energy = 0;
        std::size_t counted = 0;
        for (std::size_t f = 0; f < frames; ++f) {
            out.talking[f] = std::any_of(inSyllable.begin() + long(f * kFrame), inSyllable.begin() + long((f + 1) * kFrame),
                                         [](bool b) { return b; });
            if (!out.talking[f])
                continue;
            for (int i = 0; i < kFrame; ++i)
                energy += voice[f * kFrame + i] * voice[f * kFrame + i];
            counted += kFrame;
        }
        const double gain = 32768.0 * std::pow(10.0, levelDbfs / 20) / std::sqrt(energy / double(std::max<std::size_t>(counted, 1)));
        const double noise = 32768.0 * std::pow(10.0, floorDbfs / 20);
        out.samples.resize(total);
        for (std::size_t i = 0; i < total; ++i)
            out.samples[i] = std::int16_t(std::clamp(std::lround(voice[i] * gain + noise * white(random)), -32768L, 32767L));
        return out;
    }

    // RMS in dBFS over the frames of `signal` that `talking` marks, from frame `from` on.
    static double talkingLevelDbfs(const std::vector<std::int16_t>& signal, const std::vector<bool>& talking,
                                   std::size_t from = 0)
    {
        double energy = 0;
        std::size_t counted = 0;
        for (std::size_t f = from; f < talking.size() && (f + 1) * kFrame <= signal.size(); ++f) {
            if (!talking[f])
                continue;
            for (int i = 0; i < kFrame; ++i)
                energy += double(signal[f * kFrame + i]) * signal[f * kFrame + i];
            counted += kFrame;
        }
        return counted ? 10 * std::log10(energy / double(counted) / (32768.0 * 32768.0)) : -200.0;
    }
};

} // namespace quokka::test
