// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/ReceiveOutput.h"

#include "link/ReceiveEvents.h"

namespace quokka {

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
    if (device_ || now < nextTryAt_)
        return false;
    nextTryAt_ = now + Millis(retryEvery_.count());
    QString error;
    device_ = opener_(&error);
    if (!device_)
        return false;
    events_.audioOutputBack();
    return true;
}

void ReceiveOutput::discard()
{
    if (device_)
        device_->discard();
}

} // namespace quokka
