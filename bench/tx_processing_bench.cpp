// SPDX-License-Identifier: GPL-3.0-or-later
// Transmit processing between capture and framing, the two field-made candidates side by side on
// the same synthetic room: espeak-ng speech (utterances with pauses) mixed with fan-like coloured
// noise and 50 Hz mains hum at 5, 10 and 20 dB SNR, at the link's 8 kHz.
//  - noise reduction in the pauses (dB, output against input, first two seconds left out while the
//    estimators settle), high-pass and noise suppression on, gain control off;
//  - speech-band (300-3400 Hz) energy kept during speech, same set-up: the clean speech's share in
//    the output, measured by projecting the output on the clean speech;
//  - VOX (the client's Vox, one second of hang time, the threshold at twice the raw noise as an
//    operator would set it, or as set in a quiet room) on raw audio and on the cleaned audio before
//    the gain control, as the client judges it (for WebRTC also after the gain): false triggers
//    per minute of pause, share of the pauses keyed, and of the pause time beyond the hang (keyed
//    by the noise alone), syllables (bursts of the clean speech) that never keyed;
//  - CPU per 20 ms frame of each stage alone and all together.
// Usage: bench_tx_processing. Needs espeak-ng and sox. Prints Markdown tables.
#include "ThreadCpuClock.h"
#include "SpokenText.h"
#include "transmit/Vox.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QFile>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

#include <speex/speex_preprocess.h>
#include <webrtc/modules/audio_processing/include/audio_processing.h>
#include <webrtc/modules/interface/module_common_types.h>

namespace {

constexpr int kRate = 8000;
constexpr int kFrame = 160;
constexpr double kPi = 3.14159265358979;

double threadCpuNs() { return quokka::bench::threadCpuSeconds() * 1e9; }

// The room: clean speech with marked utterances, and the noise alone.
struct Scene {
    std::vector<float> speech;
    std::vector<bool> talking; // per frame: inside an utterance
    std::vector<float> noise;
};

Scene buildScene(const QString& dir)
{
    const auto& sentences = quokka::bench::kOperatorSentences;
    Scene scene;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pauseMs(1500, 3500);
    const auto pause = [&](int ms) { scene.speech.insert(scene.speech.end(), std::size_t(ms) * kRate / 1000, 0.0f); };
    pause(3000);
    for (int round = 0; round < 2; ++round) {
        for (const char* sentence : sentences) {
            const std::vector<float> s = quokka::bench::speak(dir, QString::fromLatin1(sentence));
            scene.speech.insert(scene.speech.end(), s.begin(), s.end());
            pause(pauseMs(random));
        }
    }
    scene.speech.resize(scene.speech.size() / kFrame * kFrame);
    // Speech at -20 dBFS RMS while it is spoken; utterances marked where the clean signal has any
    // energy within a 300 ms neighbourhood.
    const std::size_t frames = scene.speech.size() / kFrame;
    std::vector<double> frameEnergy(frames);
    double sum = 0;
    std::size_t loud = 0;
    for (std::size_t f = 0; f < frames; ++f) {
        double e = 0;
        for (int i = 0; i < kFrame; ++i)
            e += double(scene.speech[f * kFrame + i]) * scene.speech[f * kFrame + i];
        frameEnergy[f] = e / kFrame;
        if (frameEnergy[f] > 1e4) {
            sum += frameEnergy[f];
            ++loud;
        }
    }
    const double gain = 3277.0 / std::sqrt(sum / double(std::max<std::size_t>(loud, 1)));
    for (float& s : scene.speech)
        s = float(s * gain);
    scene.talking.assign(frames, false);
    for (std::size_t f = 0; f < frames; ++f) {
        if (frameEnergy[f] * gain * gain > 1e4) {
            for (std::size_t g = f >= 15 ? f - 15 : 0; g < std::min(frames, f + 15); ++g)
                scene.talking[g] = true;
        }
    }

    // A fan: brown-ish rumble and a broadband hiss, with a blade tone; mains hum at 50 Hz and its
    // odd harmonics.
    std::normal_distribution<double> white(0, 1);
    scene.noise.resize(scene.speech.size());
    double brown = 0, pinkish = 0;
    for (std::size_t i = 0; i < scene.noise.size(); ++i) {
        const double w = white(random);
        brown = 0.995 * brown + 0.05 * w;
        pinkish = 0.9 * pinkish + 0.3 * w;
        const double t = double(i) / kRate;
        const double blade = 0.15 * std::sin(2 * kPi * 120 * t);
        const double hum = 0.5 * std::sin(2 * kPi * 50 * t) + 0.2 * std::sin(2 * kPi * 150 * t) +
                           0.1 * std::sin(2 * kPi * 250 * t);
        scene.noise[i] = float(brown + pinkish + 0.3 * w + blade + hum);
    }
    return scene;
}

std::vector<std::int16_t> mix(const Scene& scene, double snrDb)
{
    double speechPower = 3277.0 * 3277.0;
    double noisePower = 0;
    for (const float n : scene.noise)
        noisePower += double(n) * n;
    noisePower /= double(scene.noise.size());
    const double g = std::sqrt(speechPower / noisePower / std::pow(10.0, snrDb / 10));
    std::vector<std::int16_t> out(scene.speech.size());
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = std::int16_t(std::clamp(double(scene.speech[i]) + g * scene.noise[i], -32768.0, 32767.0));
    return out;
}

// One 20 ms frame in place.
using Processor = std::function<void(std::span<std::int16_t, kFrame>)>;

struct Stages {
    bool highPass, noise, gain;
};

// WebRTC's audio processing module: high-pass, noise suppression (high), adaptive digital gain.
class WebRtcProcessor {
public:
    explicit WebRtcProcessor(Stages stages, webrtc::NoiseSuppression::Level level = webrtc::NoiseSuppression::kHigh)
        : apm_(webrtc::AudioProcessing::Create())
    {
        apm_->high_pass_filter()->Enable(stages.highPass);
        apm_->noise_suppression()->set_level(level);
        apm_->noise_suppression()->Enable(stages.noise);
        apm_->gain_control()->set_mode(webrtc::GainControl::kAdaptiveDigital);
        apm_->gain_control()->set_target_level_dbfs(9);
        apm_->gain_control()->set_compression_gain_db(9);
        apm_->gain_control()->enable_limiter(true);
        apm_->gain_control()->Enable(stages.gain);
        frame_.sample_rate_hz_ = kRate;
        frame_.num_channels_ = 1;
        frame_.samples_per_channel_ = kFrame / 2;
    }
    void operator()(std::span<std::int16_t, kFrame> samples)
    {
        for (int half = 0; half < 2; ++half) {
            std::copy_n(samples.data() + half * kFrame / 2, kFrame / 2, frame_.data_);
            apm_->ProcessStream(&frame_);
            std::copy_n(frame_.data_, kFrame / 2, samples.data() + half * kFrame / 2);
        }
    }

private:
    std::unique_ptr<webrtc::AudioProcessing> apm_;
    webrtc::AudioFrame frame_;
};

// speexdsp's preprocessor: noise suppression and gain control; it has no high-pass filter.
class SpeexProcessor {
public:
    explicit SpeexProcessor(Stages stages) : state_(speex_preprocess_state_init(kFrame, kRate))
    {
        int on = stages.noise ? 1 : 0;
        speex_preprocess_ctl(state_, SPEEX_PREPROCESS_SET_DENOISE, &on);
        int suppress = -30;
        speex_preprocess_ctl(state_, SPEEX_PREPROCESS_SET_NOISE_SUPPRESS, &suppress);
        int agc = stages.gain ? 1 : 0;
        speex_preprocess_ctl(state_, SPEEX_PREPROCESS_SET_AGC, &agc);
        float level = 8000;
        speex_preprocess_ctl(state_, SPEEX_PREPROCESS_SET_AGC_LEVEL, &level);
        int off = 0;
        speex_preprocess_ctl(state_, SPEEX_PREPROCESS_SET_VAD, &off);
        speex_preprocess_ctl(state_, SPEEX_PREPROCESS_SET_DEREVERB, &off);
    }
    ~SpeexProcessor() { speex_preprocess_state_destroy(state_); }
    SpeexProcessor(const SpeexProcessor&) = delete;
    void operator()(std::span<std::int16_t, kFrame> samples) { speex_preprocess_run(state_, samples.data()); }

private:
    SpeexPreprocessState* state_;
};

std::vector<std::int16_t> run(const std::vector<std::int16_t>& in, const Processor& process, double* cpuNsPerFrame = nullptr)
{
    std::vector<std::int16_t> out = in;
    const double start = threadCpuNs();
    for (std::size_t f = 0; f + kFrame <= out.size(); f += kFrame)
        process(std::span<std::int16_t, kFrame>(out.data() + f, kFrame));
    if (cpuNsPerFrame)
        *cpuNsPerFrame = (threadCpuNs() - start) / double(out.size() / kFrame);
    return out;
}

// A 300-3400 Hz band-pass (two biquads), for the speech-band measures.
std::vector<double> speechBand(const std::vector<double>& x)
{
    const auto biquad = [](std::vector<double> v, double f0, bool high) {
        const double w = 2 * kPi * f0 / kRate, alpha = std::sin(w) / (2 * 0.7071), c = std::cos(w);
        const double b0 = high ? (1 + c) / 2 : (1 - c) / 2, b1 = high ? -(1 + c) : 1 - c, b2 = b0;
        const double a0 = 1 + alpha, a1 = -2 * c, a2 = 1 - alpha;
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (double& s : v) {
            const double y = (b0 * s + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2) / a0;
            x2 = x1, x1 = s, y2 = y1, y1 = y;
            s = y;
        }
        return v;
    };
    return biquad(biquad(x, 300, true), 3400, false);
}

std::vector<double> toDouble(const std::vector<std::int16_t>& v) { return {v.begin(), v.end()}; }
std::vector<double> toDouble(const std::vector<float>& v) { return {v.begin(), v.end()}; }

struct Quality {
    double noiseReductionDb;
    double speechKeptPercent;
};

constexpr std::size_t kSettleFrames = 100;

Quality quality(const Scene& scene, const std::vector<std::int16_t>& in, const std::vector<std::int16_t>& out)
{
    double pauseIn = 0, pauseOut = 0;
    const std::size_t frames = scene.talking.size();
    for (std::size_t f = kSettleFrames; f < frames; ++f) {
        if (scene.talking[f])
            continue;
        for (int i = 0; i < kFrame; ++i) {
            pauseIn += double(in[f * kFrame + i]) * in[f * kFrame + i];
            pauseOut += double(out[f * kFrame + i]) * out[f * kFrame + i];
        }
    }
    // The clean speech's share of the output in the speech band: the output's projection on the
    // clean speech (so the noise left in it does not count as speech).
    const std::vector<double> clean = speechBand(toDouble(scene.speech));
    const std::vector<double> processed = speechBand(toDouble(out));
    // The processing may delay the signal by a few milliseconds: the best lag up to 20 ms.
    double best = 0, cleanEnergy = 0;
    for (std::size_t f = kSettleFrames; f < frames; ++f) {
        if (scene.talking[f]) {
            for (int i = 0; i < kFrame; ++i)
                cleanEnergy += clean[f * kFrame + i] * clean[f * kFrame + i];
        }
    }
    for (std::size_t lag = 0; lag <= std::size_t(kFrame); ++lag) {
        double cross = 0;
        for (std::size_t f = kSettleFrames; f + 1 < frames; ++f) {
            if (!scene.talking[f])
                continue;
            for (int i = 0; i < kFrame; ++i)
                cross += clean[f * kFrame + i] * processed[f * kFrame + i + lag];
        }
        best = std::max(best, cross);
    }
    const double kept = best / cleanEnergy; // amplitude ratio of the speech that came through
    return {10 * std::log10(pauseIn / std::max(pauseOut, 1.0)), 100 * kept * kept};
}

struct VoxResult {
    double falseTriggersPerMinute;
    double pauseKeyedPercent;
    int missedSyllables;
    int syllables;
    double keyedBeyondHangPercent; // of the pause time more than the hang after speech: keyed by noise alone
};

// The VOX threshold an operator sets for the room: twice the raw input's level in the pauses
// (the fan and the hum alone), so the noise itself does not hold VOX keyed.
int roomThreshold(const Scene& scene, const std::vector<std::int16_t>& raw)
{
    double sum = 0;
    std::size_t n = 0;
    for (std::size_t f = kSettleFrames; f < scene.talking.size(); ++f) {
        if (scene.talking[f])
            continue;
        for (int i = 0; i < kFrame; ++i)
            sum += double(raw[f * kFrame + i]) * raw[f * kFrame + i];
        n += kFrame;
    }
    return int(2 * std::sqrt(sum / double(std::max<std::size_t>(n, 1))));
}

VoxResult voxOn(const Scene& scene, const std::vector<std::int16_t>& signal, int threshold)
{
    quokka::Vox vox(threshold, 50);
    const std::size_t frames = scene.talking.size();
    std::vector<bool> keyed(frames);
    int falseTriggers = 0;
    std::size_t pauseFrames = 0, pauseKeyed = 0, beyondHang = 0, beyondHangKeyed = 0, sinceTalk = 1000;
    for (std::size_t f = 0; f < frames; ++f) {
        double e = 0;
        for (int i = 0; i < kFrame; ++i)
            e += double(signal[f * kFrame + i]) * signal[f * kFrame + i];
        const auto edge = vox.feed(int(std::sqrt(e / kFrame)), true);
        keyed[f] = vox.on();
        if (f < kSettleFrames)
            continue;
        if (edge == quokka::Vox::Edge::On && !scene.talking[f])
            ++falseTriggers;
        sinceTalk = scene.talking[f] ? 0 : sinceTalk + 1;
        if (!scene.talking[f]) {
            ++pauseFrames;
            pauseKeyed += keyed[f] ? 1 : 0;
            if (sinceTalk > 50) {
                ++beyondHang;
                beyondHangKeyed += keyed[f] ? 1 : 0;
            }
        }
    }
    // Syllables: bursts of the clean speech above -35 dBFS after at least 60 ms below it.
    int syllables = 0, missed = 0;
    std::size_t quiet = 3;
    bool inBurst = false, burstKeyed = false;
    for (std::size_t f = kSettleFrames; f < frames; ++f) {
        double e = 0;
        for (int i = 0; i < kFrame; ++i)
            e += double(scene.speech[f * kFrame + i]) * scene.speech[f * kFrame + i];
        const bool loud = std::sqrt(e / kFrame) > 580;
        if (loud) {
            if (!inBurst && quiet >= 3) {
                if (syllables > 0 && !burstKeyed)
                    ++missed;
                ++syllables;
                burstKeyed = false;
            }
            inBurst = true;
            quiet = 0;
            burstKeyed = burstKeyed || keyed[f];
        } else {
            inBurst = false;
            ++quiet;
        }
    }
    if (syllables > 0 && !burstKeyed)
        ++missed;
    const double pauseMinutes = double(pauseFrames) / 50 / 60;
    return {falseTriggers / pauseMinutes, 100.0 * double(pauseKeyed) / double(std::max<std::size_t>(pauseFrames, 1)),
            missed, syllables, 100.0 * double(beyondHangKeyed) / double(std::max<std::size_t>(beyondHang, 1))};
}

std::string cell(const VoxResult& v)
{
    char text[120];
    std::snprintf(text, sizeof text, "%.1f (%.0f %%; %.0f %%), %d / %d", v.falseTriggersPerMinute, v.pauseKeyedPercent,
                  v.keyedBeyondHangPercent, v.missedSyllables, v.syllables);
    return text;
}

} // namespace

int main()
{
    QTemporaryDir dir;
    const Scene scene = buildScene(dir.path());
    if (scene.speech.size() < std::size_t(kRate) * 10) {
        std::printf("Transmit processing: not measured (espeak-ng or sox missing).\n\n");
        return 0;
    }
    const double seconds = double(scene.speech.size()) / kRate;
    std::size_t talkingFrames = 0;
    for (const bool t : scene.talking)
        talkingFrames += t ? 1 : 0;

    std::printf("### Transmit processing (high-pass, noise suppression, gain control)\n\n");
    std::printf("%.0f s of espeak-ng speech (%zu %% of frames within utterances) at -20 dBFS, mixed with fan-like "
                "coloured noise and 50 Hz hum; 8 kHz, 20 ms frames. Noise reduction and speech kept with high-pass "
                "and noise suppression on, gain control off; VOX (1 s hang, threshold at twice the raw noise in "
                "the pauses, or 200 as set in a quiet room) on the raw input and on the cleaned signal before the "
                "gain control, as the client judges it, same threshold; for WebRTC also after the gain control. "
                "Pause time keyed is also given beyond the hang time (more than 1 s after speech): that is "
                "keyed by the noise alone.\n\n",
                seconds, 100 * talkingFrames / scene.talking.size());
    std::printf("| SNR | library | noise reduction in pauses | speech-band energy kept | VOX at twice the noise: false "
                "triggers / min (pauses keyed; beyond the hang), missed syllables | VOX at 200 (set in a quiet room): "
                "false triggers / min (pauses keyed; beyond the hang), missed syllables |\n|---|---|---|---|---|---|\n");
    for (const double snr : {5.0, 10.0, 20.0}) {
        const std::vector<std::int16_t> in = mix(scene, snr);
        const int threshold = roomThreshold(scene, in);
        const VoxResult raw = voxOn(scene, in, threshold);
        const VoxResult rawQuiet = voxOn(scene, in, 200);
        const Quality untouched = quality(scene, in, in);
        std::printf("| %.0f dB | raw (twice the noise: %d) | — | %.0f %% | %s | %s |\n", snr, threshold,
                    untouched.speechKeptPercent, cell(raw).c_str(), cell(rawQuiet).c_str());
        struct Candidate {
            const char* name;
            std::function<Processor(Stages)> make;
            bool afterGainToo = false;
        } candidates[] = {
            {"WebRTC APM (high suppression)", [](Stages s) -> Processor {
                 return [p = std::make_shared<WebRtcProcessor>(s)](std::span<std::int16_t, kFrame> f) { (*p)(f); };
             }, true},
            {"WebRTC APM (moderate suppression)", [](Stages s) -> Processor {
                 return [p = std::make_shared<WebRtcProcessor>(s, webrtc::NoiseSuppression::kModerate)](
                            std::span<std::int16_t, kFrame> f) { (*p)(f); };
             }},
            {"speexdsp", [](Stages s) -> Processor {
                 return [p = std::make_shared<SpeexProcessor>(s)](std::span<std::int16_t, kFrame> f) { (*p)(f); };
             }},
        };
        for (const Candidate& c : candidates) {
            // What VOX judges: the cleaned signal, before the gain control.
            const std::vector<std::int16_t> cleaned = run(in, c.make({true, true, false}));
            const Quality q = quality(scene, in, cleaned);
            std::printf("| %.0f dB | %s | %.1f dB | %.0f %% | %s | %s |\n", snr, c.name, q.noiseReductionDb,
                        q.speechKeptPercent, cell(voxOn(scene, cleaned, threshold)).c_str(),
                        cell(voxOn(scene, cleaned, 200)).c_str());
            if (c.afterGainToo) {
                const std::vector<std::int16_t> out = run(in, c.make({true, true, true}));
                std::printf("| %.0f dB | %s, VOX after the gain control | — | — | %s | %s |\n", snr, c.name,
                            cell(voxOn(scene, out, threshold)).c_str(), cell(voxOn(scene, out, 200)).c_str());
            }
        }
    }

    std::printf("\nCPU per 20 ms frame on this machine (one thread, 10 dB SNR, whole sample; a core is 20 ms per frame):\n\n");
    std::printf("| stage | WebRTC APM | speexdsp |\n|---|---|---|\n");
    const std::vector<std::int16_t> in = mix(scene, 10);
    const struct {
        const char* name;
        Stages stages;
    } rows[] = {{"high-pass", {true, false, false}},
                {"noise suppression", {false, true, false}},
                {"gain control", {false, false, true}},
                {"all three", {true, true, true}}};
    for (const auto& row : rows) {
        double webrtcNs = 1e18, speexNs = 1e18;
        for (int repeat = 0; repeat < 3; ++repeat) {
            double ns = 0;
            WebRtcProcessor w(row.stages);
            run(in, std::ref(w), &ns);
            webrtcNs = std::min(webrtcNs, ns);
            SpeexProcessor s(row.stages);
            run(in, std::ref(s), &ns);
            speexNs = std::min(speexNs, ns);
        }
        std::printf("| %s | %.1f µs (%.2f %%) | %s |\n", row.name, webrtcNs / 1000, webrtcNs / 200000,
                    row.stages.highPass && !row.stages.noise ? "— (none)"
                                                             : qPrintable(QStringLiteral("%1 µs (%2 %)")
                                                                              .arg(speexNs / 1000, 0, 'f', 1)
                                                                              .arg(speexNs / 200000, 0, 'f', 2)));
    }
    std::printf("\n");
    return 0;
}
