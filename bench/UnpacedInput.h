// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/PcmSource.h"

#include <memory>

namespace quokka::bench {

// The device read as it comes, as before paced sending: it does not tell what it holds.
class UnpacedInput final : public PcmSource {
public:
    explicit UnpacedInput(std::unique_ptr<PcmSource> input) : input_(std::move(input)) {}
    bool read(std::span<std::int16_t> samples) override { return input_->read(samples); }
    void stop() override { input_->stop(); }

private:
    std::unique_ptr<PcmSource> input_;
};

} // namespace quokka::bench
