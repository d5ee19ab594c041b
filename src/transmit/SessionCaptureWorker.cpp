// SPDX-License-Identifier: GPL-3.0-or-later
#include "transmit/SessionCaptureWorker.h"

#include "audio/LevelMeter.h"
#include "transmit/PushToTalk.h"
#include "transmit/RetryDelay.h"
#include "audio/Recorder.h"
#include "transmit/Vox.h"
#include "link/ActivityState.h"
#include "link/LinkSession.h"
#include "transmit/PacedInput.h"
#include "transmit/ProcessedInput.h"
#include "base/SerialLine.h"

#include <array>

namespace quokka {

SessionCaptureWorker::Trigger SessionCaptureWorker::triggerFor(const QString& rxCtrl)
{
    if (rxCtrl == QLatin1String("VOX"))
        return Trigger::Vox;
    if (rxCtrl == QLatin1String("Serial CD"))
        return Trigger::SerialCd;
    if (rxCtrl == QLatin1String("Serial CTS"))
        return Trigger::SerialCts;
    if (rxCtrl == QLatin1String("Serial DSR"))
        return Trigger::SerialDsr;
    return Trigger::Manual;
}

SessionCaptureWorker::SessionCaptureWorker(LinkSession& session, Shared shared, Options options)
    : session_(session), shared_(std::move(shared)), options_(std::move(options))
{
    shared_.ptt.attachSession(session_);
    if (options_.trigger != Trigger::Manual)
        thread_ = std::thread([this] { txAudioVOXStream(); });
}

SessionCaptureWorker::~SessionCaptureWorker()
{
    requestStop();
    if (thread_.joinable())
        thread_.join();
    shared_.ptt.detachSession(session_);
}

bool SessionCaptureWorker::lineAsserted() const
{
    const SerialLine::Inputs lines = shared_.serialRx->inputs();
    switch (options_.trigger) {
    case Trigger::SerialCd:
        return lines.cd;
    case Trigger::SerialCts:
        return lines.cts;
    case Trigger::SerialDsr:
        return lines.dsr;
    default:
        return false;
    }
}

void SessionCaptureWorker::requestStop()
{
    {
        std::lock_guard lock(stopMutex_);
        stop_.store(true);
    }
    stopped_.notify_all();
}

bool SessionCaptureWorker::running() const
{
    return !stop_.load() && !session_.stopRequested();
}

void SessionCaptureWorker::txAudioVOXStream()
{
    QString error;
    std::unique_ptr<PcmSource> input = options_.input.open(&error);
    if (!input) {
        shared_.ptt.reportInputFailure(error);
        return;
    }
    RetryDelay delay(options_.retryFirst, options_.retryMost);
    for (;;) {
        bool delivered = false;
        const bool stopped = captureFrom(*input, delivered);
        input->stop();
        input.reset();
        if (stopped || !running())
            return;
        // The device is gone: nothing may stay keyed with nothing to send.
        shared_.ptt.release();
        if (!inputLost_) {
            inputLost_ = true;
            shared_.ptt.reportInputLost();
        }
        // An input that opens but fails at once is no better than one that does not open: only
        // one that delivered starts the waits from the shortest again.
        if (delivered)
            delay = RetryDelay(options_.retryFirst, options_.retryMost);
        input = reopenInput(delay);
        if (!input)
            return;
    }
}

std::unique_ptr<PcmSource> SessionCaptureWorker::reopenInput(RetryDelay& delay)
{
    for (;;) {
        {
            std::unique_lock lock(stopMutex_);
            // The session's own stop reaches this wait through requestStop, which it calls on
            // every worker; the time-out covers a session that only flagged itself.
            if (stopped_.wait_for(lock, delay.next(), [this] { return !running(); }))
                return nullptr;
        }
        QString error;
        if (std::unique_ptr<PcmSource> input = options_.input.open(&error))
            return input;
    }
}

bool SessionCaptureWorker::captureFrom(PcmSource& device, bool& delivered)
{
    PacedInput paced(device);
    // VOX judges the cleaned frames before their gain control: the noise suppression keeps a fan or
    // mains hum from keying it, and the gain would raise what is left of them (measured in
    // docs/performance.md).
    ProcessedInput input(paced, options_.input.processing, processor_);
    std::array<std::int16_t, Datagrams::kSamplesPerFrame> frame{};
    // The first frame holds whatever the device had before it started.
    if (!input.read(frame) && inputLost_)
        return false;
    delivered = true;
    if (inputLost_) {
        inputLost_ = false;
        shared_.ptt.reportInputBack();
    }

    Vox vox(options_.voxThreshold, options_.voxDelay);
    vox.reset(shared_.ptt.pttOn());
    bool lastLine = false;
    while (running()) {
        if (!input.read(frame))
            return false;
        // Every captured frame is recorded, sent or not.
        shared_.recorder.append(frame);
        if (options_.trigger == Trigger::Vox) {
            switch (vox.feed(input.voxLevel(), shared_.activity.connected())) {
            case Vox::Edge::On:
                shared_.ptt.pttVox(true);
                break;
            case Vox::Edge::Off:
                shared_.ptt.pttVox(false);
                break;
            case Vox::Edge::None:
                break;
            }
        } else if (shared_.serialRx && shared_.serialRx->isOpen()) {
            const bool line = lineAsserted();
            if (line != lastLine) {
                lastLine = line;
                shared_.ptt.pttSerial(line);
            }
        }
        if (shared_.ptt.sendVoice(frame))
            shared_.meter.setFrom(frame);
    }
    return true;
}

} // namespace quokka
