// SPDX-License-Identifier: GPL-3.0-or-later
#include "transmit/TransmitProcessor.h"

#include <webrtc/modules/audio_processing/include/audio_processing.h>
#include <webrtc/modules/interface/module_common_types.h>

#include "audio/LevelMeter.h"

#include <algorithm>

namespace quokka {
namespace {

constexpr int kRate = 8000;
constexpr std::size_t kBlock = 80; // the module works in 10 ms blocks

void run(webrtc::AudioProcessing& module, std::span<std::int16_t> samples)
{
    webrtc::AudioFrame frame;
    frame.sample_rate_hz_ = kRate;
    frame.num_channels_ = 1;
    frame.samples_per_channel_ = kBlock;
    for (std::size_t at = 0; at + kBlock <= samples.size(); at += kBlock) {
        std::copy_n(samples.data() + at, kBlock, frame.data_);
        if (module.ProcessStream(&frame) == webrtc::AudioProcessing::kNoError)
            std::copy_n(frame.data_, kBlock, samples.data() + at);
    }
}

} // namespace

TransmitProcessor::TransmitProcessor(TransmitStages stages)
    : cleaner_(webrtc::AudioProcessing::Create()), gain_(webrtc::AudioProcessing::Create())
{
    // High suppression: measured against the other levels on speech in a fan's noise (see
    // docs/performance.md), it takes the most noise for speech that still sounds whole.
    cleaner_->noise_suppression()->set_level(webrtc::NoiseSuppression::kHigh);
    // The adaptive digital gain aims the speech a little under full scale, with the limiter
    // catching peaks; an analog mode would need the microphone's own volume, which is the
    // operator's.
    gain_->gain_control()->set_mode(webrtc::GainControl::kAdaptiveDigital);
    gain_->gain_control()->set_target_level_dbfs(9);
    gain_->gain_control()->set_compression_gain_db(9);
    gain_->gain_control()->enable_limiter(true);
    stages_ = {!stages.highPass, !stages.noiseSuppression, !stages.gainControl}; // every stage set below
    setStages(stages);
}

TransmitProcessor::~TransmitProcessor() = default;

void TransmitProcessor::setStages(TransmitStages stages)
{
    if (stages.highPass != stages_.highPass)
        cleaner_->high_pass_filter()->Enable(stages.highPass);
    if (stages.noiseSuppression != stages_.noiseSuppression)
        cleaner_->noise_suppression()->Enable(stages.noiseSuppression);
    if (stages.gainControl != stages_.gainControl)
        gain_->gain_control()->Enable(stages.gainControl);
    stages_ = stages;
}

void TransmitProcessor::process(std::span<std::int16_t> samples)
{
    if (stages_.highPass || stages_.noiseSuppression)
        run(*cleaner_, samples);
    cleanedRms_ = LevelMeter::rmsOf(samples);
    if (stages_.gainControl)
        run(*gain_, samples);
}

} // namespace quokka
