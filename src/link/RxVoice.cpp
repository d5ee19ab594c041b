// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/RxVoice.h"

#include "audio/EndBeep.h"
#include "audio/LevelMeter.h"
#include "audio/PcmSink.h"
#include "link/ActivityState.h"

#include <QDateTime>
#include <algorithm>
#include <cstring>

namespace quokka {
namespace {

constexpr int kSamplesPerMs = 8;
constexpr std::size_t kMaxCushionSamples = 8000; // one second

} // namespace

RxVoice::RxVoice(Context context, PcmSink& sink) : context_(std::move(context)), sink_(sink)
{
    context_.cushionMs = std::clamp(context_.cushionMs, 0, int(kMaxCushionSamples / kSamplesPerMs));
}

void RxVoice::begin()
{
    lastSessionId_ = 0;
    startClock();
    underflowsSeen_ = sink_.underflows();
}

void RxVoice::startClock()
{
    startTime_ = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    startedMs_ = steadyNowMs();
}

void RxVoice::updateTalker(const char* callField)
{
    if (haveCallField_ && std::memcmp(lastCallField_.data(), callField, lastCallField_.size()) == 0)
        return;
    std::memcpy(lastCallField_.data(), callField, lastCallField_.size());
    haveCallField_ = true;
    hisCall_ = Datagrams::talkerCall(callField);
    context_.activity.setHisCall(hisCall_);
}

void RxVoice::handle(const InboundDatagram& frame)
{
    updateTalker(frame.callField);

    // Only the session id marks a new transmission; another callsign under the same id does not.
    if (frame.sessionId != lastSessionId_) {
        startClock();
        lastSessionId_ = frame.sessionId;
        cushionDue_ = true;
        context_.events.newTalker(hisCall_);
    }

    const bool muted = context_.muted.load(std::memory_order_relaxed);
    if (frame.frameType == Datagrams::kEndType) {
        context_.events.transmissionEnded(
            {hisCall_, context_.room ? context_.room() : QString(), startTime_, steadyNowMs() - startedMs_});
        if (context_.beep && !muted)
            play(EndBeep::samples());
    }

    // Any other length is neither played, stamped, recorded nor metered.
    if (frame.audio.size() != std::size_t(Datagrams::kPayloadSize))
        return;
    context_.activity.RX();
    if (context_.hooks.voicePayload)
        context_.hooks.voicePayload();
    const auto* bytes = reinterpret_cast<const unsigned char*>(frame.audio.data());
    for (std::size_t i = 0; i < samples_.size(); ++i)
        samples_[i] = std::int16_t(std::uint16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8)));
    if (!muted)
        play(samples_);
    if (context_.hooks.record)
        context_.hooks.record(frame.audio);
    context_.meter.setFrom(samples_);
}

void RxVoice::play(std::span<const std::int16_t> samples)
{
    const std::uint64_t underflows = sink_.underflows();
    if (underflows != underflowsSeen_) {
        underflowsSeen_ = underflows;
        cushionDue_ = true;
    }
    const bool priming = cushionDue_ && context_.cushionMs > 0;
    if (priming) {
        static constexpr std::array<std::int16_t, kMaxCushionSamples> silence{};
        sink_.write(std::span(silence).first(std::size_t(context_.cushionMs * kSamplesPerMs)));
    }
    cushionDue_ = false;
    sink_.write(samples);
    // The device ran dry while nobody talked; the cushion just written already answers that.
    if (priming)
        underflowsSeen_ = sink_.underflows();
}

} // namespace quokka
