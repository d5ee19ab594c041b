// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/ReceiveOutput.h"

#include "link/ReceiveEvents.h"

#include <vector>

namespace quokka {
namespace {

// Two periods of the output: enough to start a prepared device, little enough to fit its buffer.
constexpr std::size_t kTrialSamples = 640;
constexpr Millis kTrialLength = 1000;

} // namespace

// Where the turns go while there is no device: taken at once, never played.
class ReceiveOutput::Dropped final : public PcmSink {
public:
    bool write(std::span<const std::int16_t>) override { return true; }
    std::uint64_t underflows() const override { return 0; }
    void stop() override {}
};

ReceiveOutput::ReceiveOutput(Opener opener, ReceiveEvents& events, std::chrono::milliseconds retryEvery)
    : opener_(std::move(opener)), events_(events), retryEvery_(retryEvery), dropped_(std::make_unique<Dropped>())
{
}

ReceiveOutput::~ReceiveOutput() = default;

bool ReceiveOutput::open(QString* error)
{
    device_ = opener_(error);
    return device_ != nullptr;
}

PcmSink& ReceiveOutput::sink()
{
    return device_ ? *device_ : *dropped_;
}

void ReceiveOutput::lose(Millis now)
{
    if (!device_)
        return;
    // A failed stream holds nothing worth waiting for.
    device_->discard();
    device_.reset();
    nextTryAt_ = now + Millis(retryEvery_.count());
    events_.audioOutputLost();
}

bool ReceiveOutput::reopenIfDue(Millis now)
{
    if (device_)
        return false;
    if (!onTrial_ && now >= nextTryAt_)
        startTrial(now);
    return onTrial_ && judgeTrial(now);
}

void ReceiveOutput::startTrial(Millis now)
{
    nextTryAt_ = now + Millis(retryEvery_.count());
    QString error;
    std::unique_ptr<PcmSink> device = opener_(&error);
    if (!device)
        return;
    const std::vector<std::int16_t> silence(kTrialSamples);
    if (!device->write(silence)) {
        device->discard();
        return;
    }
    roomAfterTrialWrite_ = device->room();
    onTrial_ = std::move(device);
    trialEndsAt_ = now + kTrialLength;
}

bool ReceiveOutput::judgeTrial(Millis now)
{
    const std::optional<long> room = onTrial_->room();
    // Playing: it has more room than the silence left it. An output that cannot tell its room is
    // taken at its word.
    if (!room || !roomAfterTrialWrite_ || *room > *roomAfterTrialWrite_) {
        device_ = std::move(onTrial_);
        events_.audioOutputBack();
        return true;
    }
    if (now >= trialEndsAt_) {
        onTrial_->discard();
        onTrial_.reset();
    }
    return false;
}

void ReceiveOutput::discard()
{
    if (device_)
        device_->discard();
    if (onTrial_)
        onTrial_->discard();
}

} // namespace quokka
