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
constexpr std::size_t kMostLeadSamples = 1600; // 200 ms

std::span<const std::int16_t> silence(std::size_t samples)
{
    static constexpr std::array<std::int16_t, kMostLeadSamples> zeros{};
    return std::span(zeros).first(std::min(samples, zeros.size()));
}

LinkQuality qualityOf(const JitterBuffer::Quality& q)
{
    return {q.jitterMs, q.lossPercent, q.delayMs};
}

constexpr int kTurnsPerReport = 50;
// After a transmission is given up on, how long the rest of it may still come and continue it.
constexpr Millis kRestMayComeMs = 2000;

} // namespace

RxVoice::RxVoice(Context context, PcmSink& sink)
    : context_(std::move(context)), sink_(&sink), buffer_(context_.jitter)
{
    context_.leadMs = std::clamp(context_.leadMs, 0, int(kMostLeadSamples / kSamplesPerMs));
}

void RxVoice::begin()
{
    lastSessionId_ = 0;
    heardTalker_ = false;
    transmissionOpen_ = false;
    startClock();
    underflowsSeen_ = sink_->underflows();
}

void RxVoice::setSink(PcmSink& sink)
{
    sink_ = &sink;
    underflowsSeen_ = sink_->underflows();
    leadDue_ = true;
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
    // FNV-1a: the leveller remembers talkers by this.
    talkerKey_ = 14695981039346656037ULL;
    for (const char c : lastCallField_)
        talkerKey_ = (talkerKey_ ^ std::uint8_t(c)) * 1099511628211ULL;
    hisCall_ = Datagrams::talkerCall(callField);
    context_.activity.setHisCall(hisCall_);
}

void RxVoice::handle(const InboundDatagram& frame, Millis now)
{
    const bool whole = frame.audio.size() == std::size_t(Datagrams::kPayloadSize);
    if (whole) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(frame.audio.data());
        for (std::size_t i = 0; i < samples_.size(); ++i)
            samples_[i] = std::int16_t(std::uint16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8)));
    }
    const bool endFrame = frame.frameType == Datagrams::kEndType;
    const JitterBuffer::Arrival arrival =
        buffer_.push(frame.sessionId, frame.counter, endFrame, whole ? samples_.data() : nullptr, now);
    // A straggler of a transmission that has ended is neither a new talker nor voice.
    if (arrival.verdict == JitterBuffer::Verdict::Stale)
        return;

    // A transmission given up on is logged before the next talker's, or goes on with its rest.
    if (pendingEnd_) {
        if (arrival.newTalker)
            reportPendingEnd();
        else if (arrival.ended || (whole && arrival.verdict == JitterBuffer::Verdict::Taken)) {
            pendingEnd_.reset();
            transmissionOpen_ = true;
        }
    }
    // One that had no end and gave way to this one at once is logged as it stood (the frames of
    // the session id the worker starts with were never announced, so they are not logged either).
    if (arrival.cutShort && heardTalker_) {
        transmissionOpen_ = false;
        context_.events.transmissionEnded(endAsItStood());
    }
    updateTalker(frame.callField);
    // Only the session id marks a new transmission; another callsign under the same id does not.
    if (arrival.newTalker) {
        heardTalker_ = true;
        transmissionOpen_ = true;
        startClock();
        lastSessionId_ = frame.sessionId;
        context_.events.newTalker(hisCall_);
    }
    if (arrival.ended) {
        transmissionOpen_ = false;
        context_.events.transmissionEnded(transmissionEnd(steadyNowMs() - startedMs_));
    }

    // Any other length is neither played, stamped, recorded nor metered.
    if (!whole)
        return;
    context_.activity.RX();
    if (context_.hooks.voicePayload)
        context_.hooks.voicePayload();
    if (arrival.verdict == JitterBuffer::Verdict::Taken) {
        context_.meter.setFrom(samples_);
        lastVoiceAtMs_ = steadyNowMs();
    }
}

bool RxVoice::playTurn(Millis now)
{
    const JitterBuffer::Pulled turn = buffer_.pull(now);
    const std::span<const std::int16_t> played = levelled(turn);
    const bool muted = context_.muted.load(std::memory_order_relaxed);
    bool ok = true;
    if (!muted) {
        // The device ran dry (a new transmission, the thread was held up, a device opened anew):
        // it gets its lead again.
        const std::uint64_t underflows = sink_->underflows();
        if (turn.first || leadDue_ || underflows != underflowsSeen_) {
            ok = write(silence(std::size_t(context_.leadMs * kSamplesPerMs)));
            leadDue_ = false;
            pacer_.restart();
        }
    }
    if (turn.kind == JitterBuffer::Kind::End) {
        // The end beep follows the last voice directly, then the end frame's own 20 ms of silence.
        if (context_.beep && !muted)
            ok = write(EndBeep::samples()) && ok;
        if (turn.endWithSilence) {
            if (!muted)
                ok = write(played) && ok;
            record(played);
        }
    } else {
        if (!muted)
            ok = write(played) && ok;
        record(played);
    }
    underflowsSeen_ = sink_->underflows();
    // What the device has left to take tells whether its clock runs ahead of the turns or behind.
    if (!muted && ok) {
        if (const std::optional<long> room = sink_->room()) {
            if (const int move = pacer_.turnWritten(*room))
                buffer_.moveTurns(move);
        }
    }
    if (turn.gaveUp && heardTalker_) {
        transmissionOpen_ = false;
        pendingEnd_ = endAsItStood();
        pendingEndDue_ = steadyNowMs() + kRestMayComeMs;
    }
    if (turn.kind == JitterBuffer::Kind::End || ++turnsSinceReport_ >= kTurnsPerReport) {
        turnsSinceReport_ = 0;
        context_.events.linkQuality(qualityOf(buffer_.quality()));
    }
    return ok;
}

std::span<const std::int16_t> RxVoice::levelled(const JitterBuffer::Pulled& turn)
{
    // Switched off, the next transmission (or this one, switched on again) starts afresh.
    if (!context_.levelling || !context_.levelling->load(std::memory_order_relaxed) ||
        turn.samples.size() > levelled_.size()) {
        leveller_.startTransmission();
        return turn.samples;
    }
    if (turn.first) {
        keepWhatTheLevellerLearnt();
        playingTalkerKey_ = talkerKey_;
        leveller_.startTransmission(talkerLevels_.find(playingTalkerKey_));
    }
    leveller_.process(turn.samples, levelled_);
    if (turn.kind == JitterBuffer::Kind::End)
        keepWhatTheLevellerLearnt();
    return std::span<const std::int16_t>(levelled_).first(turn.samples.size());
}

void RxVoice::keepWhatTheLevellerLearnt()
{
    if (const std::optional<ReceiveLeveller::Learnt> learnt = leveller_.learnt())
        talkerLevels_.remember(playingTalkerKey_, *learnt);
}

TransmissionEnd RxVoice::transmissionEnd(Millis elapsedMs) const
{
    return {hisCall_, context_.room ? context_.room() : QString(), startTime_, elapsedMs, qualityOf(buffer_.quality())};
}

TransmissionEnd RxVoice::endAsItStood() const
{
    // Its length ends with the last frame that came, not with the wait for more.
    return transmissionEnd(std::max<Millis>(lastVoiceAtMs_ - startedMs_ + 20, 0));
}

void RxVoice::tick()
{
    const Millis now = steadyNowMs();
    if (pendingEnd_ && now >= pendingEndDue_)
        reportPendingEnd();
}

void RxVoice::finish()
{
    if (pendingEnd_) {
        reportPendingEnd();
    } else if (transmissionOpen_) {
        // The session ends while someone talks: logged as it stood.
        transmissionOpen_ = false;
        context_.events.transmissionEnded(endAsItStood());
    }
}

void RxVoice::reportPendingEnd()
{
    const TransmissionEnd end = *pendingEnd_;
    pendingEnd_.reset();
    context_.events.transmissionEnded(end);
}

bool RxVoice::write(std::span<const std::int16_t> samples)
{
    return sink_->write(samples);
}

void RxVoice::record(std::span<const std::int16_t> samples)
{
    // What was played, concealment included, muted or not.
    if (!context_.hooks.record)
        return;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const auto value = std::uint16_t(samples[i]);
        recorded_[2 * i] = char(value & 0xff);
        recorded_[2 * i + 1] = char(value >> 8);
    }
    context_.hooks.record(std::span<const char>(recorded_.data(), samples.size() * 2));
}

} // namespace quokka
