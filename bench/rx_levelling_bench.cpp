// SPDX-License-Identifier: GPL-3.0-or-later
// Receive levelling: three stations talking at -30, -18 and -6 dBFS (RMS while talking) heard
// through the client's ReceiveLeveller, transmission by transmission as the receive thread plays
// them, at the link's 8 kHz in 20 ms frames.
//  - loudness as played per station (RMS of the frames within words): its first transmission, its
//    later ones, every one from its second second on; and the spread between the stations;
//  - the largest gain change between two frames, and whether a pause or the silence before the
//    first word was ever raised above the gain the talker was heard at;
//  - CPU per 20 ms frame.
// The stations take turns, as in a room; the leveller remembers each talker between its
// transmissions as the receive thread does, so a station's first transmission and its later ones
// are told apart.
// Speech is espeak-ng's (sox resamples it), each sentence one transmission opening with 300 ms of
// the station's hiss 60 dB under its voice; without espeak-ng a speech-like signal of the tests
// (voiced syllables, dips, pauses) stands in. A station at -6 dBFS clips its own peaks, as a
// transmitter driven that hard does.
// Usage: bench_rx_levelling. Prints Markdown tables.
#include "ThreadCpuClock.h"
#include "SpokenText.h"
#include "audio/ReceiveLeveller.h"
#include "audio/SpeechLike.h"

#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <random>
#include <span>
#include <vector>

namespace {

using Samples = std::vector<std::int16_t>;
constexpr std::size_t kFrame = 160;
constexpr int kRate = 8000;

double threadCpuNs() { return quokka::bench::threadCpuSeconds() * 1e9; }

// One transmission: its samples and, per frame, whether the clean voice has a word there.
struct Transmission {
    Samples samples;
    std::vector<bool> words;
};

double powerOf(const float* x, std::size_t n)
{
    double e = 0;
    for (std::size_t i = 0; i < n; ++i)
        e += double(x[i]) * x[i];
    return e / double(n);
}

// The clean voices, one per transmission, in full-scale units (1.0 = 32768).
std::vector<std::vector<float>> voices(const QString& dir, bool* spoken)
{
    // Five transmissions per station.
    const auto sentences = std::span(quokka::bench::kOperatorSentences).first(5);
    std::vector<std::vector<float>> out;
    for (const char* sentence : sentences) {
        std::vector<float> s = quokka::bench::speak(dir, QString::fromLatin1(sentence));
        if (s.size() < std::size_t(kRate)) {
            out.clear();
            break;
        }
        for (float& x : s)
            x /= 32768.0f;
        out.push_back(std::move(s));
    }
    *spoken = !out.empty();
    if (*spoken)
        return out;
    for (unsigned seed = 1; seed <= 5; ++seed) {
        const auto like = quokka::test::SpeechLike::make(4.0, -20.0, seed);
        std::vector<float> s(like.samples.size());
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = float(like.samples[i] / 32768.0);
        out.push_back(std::move(s));
    }
    return out;
}

// A station's transmissions: each voice scaled so that its words are at `levelDbfs`, after
// 300 ms of hiss; the hiss runs on 60 dB under the words.
std::vector<Transmission> station(const std::vector<std::vector<float>>& clean, double levelDbfs, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<Transmission> out;
    for (const auto& voice : clean) {
        const std::size_t lead = std::size_t(0.3 * kRate);
        const std::size_t frames = (lead + voice.size()) / kFrame;
        std::vector<float> v(frames * kFrame, 0.0f);
        std::copy(voice.begin(), voice.begin() + long(std::min(voice.size(), v.size() - lead)), v.begin() + long(lead));
        Transmission t;
        t.words.assign(frames, false);
        double wordPower = 0;
        std::size_t wordFrames = 0;
        for (std::size_t f = 0; f < frames; ++f) {
            const double p = powerOf(v.data() + f * kFrame, kFrame);
            // Words: the clean voice above -50 dBFS at -20 dBFS speech, whatever the station's level.
            t.words[f] = p > 1e-7;
            if (t.words[f]) {
                wordPower += p;
                ++wordFrames;
            }
        }
        const double gain = std::pow(10.0, levelDbfs / 20) / std::sqrt(wordPower / double(std::max<std::size_t>(wordFrames, 1)));
        std::normal_distribution<double> hiss(0.0, 32768.0 * std::pow(10.0, (levelDbfs - 60) / 20));
        t.samples.resize(v.size());
        for (std::size_t i = 0; i < v.size(); ++i)
            t.samples[i] = std::int16_t(std::clamp(std::lround(32768.0 * v[i] * gain + hiss(random)), -32768L, 32767L));
        out.push_back(std::move(t));
    }
    return out;
}

struct Heard {
    double wholeDbfs = 0;     // words, whole transmissions
    double settledDbfs = 0;   // words from each transmission's second second on
    double firstDbfs = 0;     // words of the station's first transmission (nothing learnt of it yet)
    double laterDbfs = 0;     // words of its later transmissions, whole
    double inputDbfs = 0;     // words as received
    double largestStepDb = 0; // between two frames
    double leadMostGainDb = 0; // the most gain during the hiss before the first word
    double pauseRiseDb = 0;   // the most the gain rose during a pause (frames with no word)
    double mostGainDb = -100, leastGainDb = 100;
};

// CPU per frame of the leveller alone, over every station's transmissions `rounds` times.
double cpuNsPerFrame(const std::vector<std::vector<Transmission>>& stations, int rounds)
{
    quokka::ReceiveLeveller leveller;
    std::array<std::int16_t, kFrame> out{};
    std::size_t frames = 0;
    long checksum = 0;
    const double start = threadCpuNs();
    for (int round = 0; round < rounds; ++round) {
        for (const auto& s : stations) {
            for (const Transmission& t : s) {
                leveller.startTransmission();
                for (std::size_t at = 0; at + kFrame <= t.samples.size(); at += kFrame) {
                    leveller.process(std::span<const std::int16_t>(t.samples.data() + at, kFrame), out);
                    checksum += out[0];
                    ++frames;
                }
            }
        }
    }
    const double ns = (threadCpuNs() - start) / double(frames);
    return checksum == 42 ? ns + 1e-9 : ns; // the checksum keeps the work from being optimised away
}

double dbfs(double energy, std::size_t samples)
{
    return 10 * std::log10(energy / double(std::max<std::size_t>(samples, 1)) / (32768.0 * 32768.0));
}

struct Sums {
    double energy = 0;
    std::size_t samples = 0;
    void add(double e) { energy += e, samples += kFrame; }
    double dbfs() const { return ::dbfs(energy, samples); }
};

// The stations take turns as in a room (first transmissions of each, then the second ones, ...),
// heard by one leveller that remembers talkers as the receive thread does (TalkerLevels).
std::vector<Heard> hear(const std::vector<std::vector<Transmission>>& stations, bool levelling)
{
    quokka::ReceiveLeveller leveller;
    quokka::TalkerLevels talkers;
    std::vector<Heard> heard(stations.size());
    std::vector<Sums> whole(stations.size()), settled(stations.size()), first(stations.size()),
        later(stations.size()), input(stations.size());
    std::array<std::int16_t, kFrame> out{};
    for (std::size_t round = 0; round < stations.front().size(); ++round) {
        for (std::size_t s = 0; s < stations.size(); ++s) {
            const Transmission& t = stations[s][round];
            Heard& h = heard[s];
            leveller.startTransmission(talkers.find(s));
            double previous = leveller.gainDb();
            double gainAtPauseStart = 0;
            bool inPause = false;
            bool beforeFirstWord = true;
            for (std::size_t f = 0; f < t.words.size(); ++f) {
                const std::span<const std::int16_t> in(t.samples.data() + f * kFrame, kFrame);
                if (levelling)
                    leveller.process(in, out);
                else
                    std::copy(in.begin(), in.end(), out.begin());
                const double gain = leveller.gainDb();
                h.largestStepDb = std::max(h.largestStepDb, std::abs(gain - previous));
                h.mostGainDb = std::max(h.mostGainDb, gain);
                h.leastGainDb = std::min(h.leastGainDb, gain);
                previous = gain;
                beforeFirstWord = beforeFirstWord && !t.words[f];
                if (beforeFirstWord && round == 0)
                    h.leadMostGainDb = std::max(h.leadMostGainDb, gain);
                if (!t.words[f]) {
                    if (!inPause)
                        gainAtPauseStart = gain;
                    inPause = true;
                    h.pauseRiseDb = std::max(h.pauseRiseDb, gain - gainAtPauseStart);
                } else {
                    inPause = false;
                    double e = 0, ei = 0;
                    for (std::size_t i = 0; i < kFrame; ++i) {
                        e += double(out[i]) * out[i];
                        ei += double(in[i]) * in[i];
                    }
                    whole[s].add(e);
                    input[s].add(ei);
                    (round == 0 ? first[s] : later[s]).add(e);
                    if (f >= 50)
                        settled[s].add(e);
                }
            }
            if (const auto learnt = leveller.learnt())
                talkers.remember(s, *learnt);
        }
    }
    for (std::size_t s = 0; s < stations.size(); ++s) {
        heard[s].wholeDbfs = whole[s].dbfs();
        heard[s].settledDbfs = settled[s].dbfs();
        heard[s].firstDbfs = first[s].dbfs();
        heard[s].laterDbfs = later[s].dbfs();
        heard[s].inputDbfs = input[s].dbfs();
    }
    return heard;
}

double spread(const std::vector<double>& levels)
{
    const auto [low, high] = std::minmax_element(levels.begin(), levels.end());
    return *high - *low;
}

} // namespace

int main()
{
    QTemporaryDir dir;
    bool spoken = false;
    const std::vector<std::vector<float>> clean = voices(dir.path(), &spoken);
    double seconds = 0;
    for (const auto& v : clean)
        seconds += 0.3 + double(v.size()) / kRate;

    const double levels[] = {-30.0, -18.0, -6.0};
    std::vector<std::vector<Transmission>> stations;
    for (std::size_t i = 0; i < 3; ++i)
        stations.push_back(station(clean, levels[i], unsigned(11 + i)));

    const quokka::ReceiveLeveller::Tuning tuning;
    std::printf("### Receive levelling (bench/rx_levelling_bench.cpp, no sockets or devices)\n\n");
    std::printf("Three stations, each %zu transmissions (%.0f s) of %s, words at -30, -18 and -6 dBFS RMS "
                "(the -6 dBFS one clips its peaks), hiss 60 dB under the words, taking turns; 8 kHz, 20 ms frames, "
                "each transmission started at the talker's last gain, or at unity for a station not heard yet. Target %.0f dBFS, gain within %+.0f / %+.0f dB, "
                "at most %.2f dB per frame.\n\n",
                clean.size(), seconds, spoken ? "espeak-ng speech" : "the tests' speech-like signal (espeak-ng missing)",
                tuning.targetDbfs, -tuning.mostCutDb, tuning.mostBoostDb, tuning.stepDb);
    std::printf("| station | words as received | played, first transmission | played, later ones | "
                "played, from each one's second second | gain range | largest step per 20 ms | "
                "gain before the first word | rise in pauses |\n"
                "|---|---|---|---|---|---|---|---|---|\n");
    const std::vector<Heard> heard = hear(stations, true);
    const std::vector<Heard> unlevelled = hear(stations, false);
    std::vector<double> whole, first, later, settled, raw;
    double largestStep = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const Heard& h = heard[i];
        std::printf("| %.0f dBFS | %.1f dBFS | %.1f dBFS | %.1f dBFS | %.1f dBFS | %+.1f to %+.1f dB | %.2f dB | %+.1f dB | %+.2f dB |\n",
                    levels[i], h.inputDbfs, h.firstDbfs, h.laterDbfs, h.settledDbfs, h.leastGainDb, h.mostGainDb,
                    h.largestStepDb, h.leadMostGainDb, h.pauseRiseDb);
        whole.push_back(h.wholeDbfs);
        first.push_back(h.firstDbfs);
        later.push_back(h.laterDbfs);
        settled.push_back(h.settledDbfs);
        raw.push_back(unlevelled[i].wholeDbfs);
        largestStep = std::max(largestStep, h.largestStepDb);
    }
    constexpr int kRounds = 20;
    const double usPerFrame = cpuNsPerFrame(stations, kRounds) / 1000.0;
    std::printf("\n| measure | value | goal |\n|---|---|---|\n");
    std::printf("| spread of played loudness, levelling off | %.1f dB | — |\n", spread(raw));
    std::printf("| spread of played loudness, every transmission | %.1f dB (±%.1f) | within ±3 dB |\n", spread(whole),
                spread(whole) / 2);
    std::printf("| spread of played loudness, each station's first transmission | %.1f dB (±%.1f) | within ±3 dB |\n",
                spread(first), spread(first) / 2);
    std::printf("| spread of played loudness, later transmissions | %.1f dB (±%.1f) | within ±3 dB |\n",
                spread(later), spread(later) / 2);
    std::printf("| spread of played loudness, from the second second | %.1f dB (±%.1f) | within ±3 dB |\n",
                spread(settled), spread(settled) / 2);
    std::printf("| largest gain change between two frames | %.2f dB | < 0.5 dB per 20 ms |\n", largestStep);
    std::printf("| CPU per 20 ms frame (one thread, every transmission %d times) | %.2f µs (%.3f %% of the frame) | — |\n\n",
                kRounds, usPerFrame, usPerFrame / 200.0);
    return 0;
}
