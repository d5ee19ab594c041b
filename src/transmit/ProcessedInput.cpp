// SPDX-License-Identifier: GPL-3.0-or-later
#include "transmit/ProcessedInput.h"

#include "audio/LevelMeter.h"

namespace quokka {

// Cleans each frame in place after reading it and keeps the level VOX judges, creating the
// processor on first need in the caller's pointer.
ProcessedInput::ProcessedInput(PcmSource& input, std::shared_ptr<const TransmitStageSwitch> stages,
                               std::unique_ptr<TransmitProcessor>& processor)
    : input_(input), stages_(std::move(stages)), processor_(processor)
{
}

bool ProcessedInput::read(std::span<std::int16_t> samples)
{
    if (!input_.read(samples))
        return false;
    if (!stages_) {
        voxLevel_ = LevelMeter::rmsOf(samples);
        return true;
    }
    // One copy per read, so a switch flipped meanwhile applies from the next frame; setStages()
    // runs only on a change.
    const TransmitStages stages = stages_->get();
    if (!processor_)
        processor_ = std::make_unique<TransmitProcessor>(stages);
    else if (processor_->stages() != stages)
        processor_->setStages(stages);
    processor_->process(samples);
    voxLevel_ = processor_->cleanedRms();
    return true;
}

} // namespace quokka
