// SPDX-License-Identifier: GPL-3.0-or-later
#include "transmit/CaptureWorker.h"

#include "audio/LevelMeter.h"
#include "transmit/PushToTalk.h"
#include "audio/Recorder.h"
#include "link/LinkSession.h"
#include "transmit/PacedInput.h"
#include "transmit/ProcessedInput.h"

#include <array>

namespace quokka {

CaptureWorker::CaptureWorker(LinkSession& session, Shared shared, CaptureInput input)
    : session_(session), shared_(shared), input_(std::move(input))
{
    thread_ = std::thread([this] { txAudioStream(); });
}

CaptureWorker::~CaptureWorker()
{
    requestStop();
    if (thread_.joinable())
        thread_.join();
}

void CaptureWorker::txAudioStream()
{
    QString error;
    std::unique_ptr<PcmSource> input = input_.open(&error);
    if (!input) {
        shared_.ptt.reportInputFailure(error);
        return;
    }
    PacedInput paced(*input);
    std::unique_ptr<TransmitProcessor> processor;
    ProcessedInput processed(paced, input_.processing, processor);
    std::array<std::int16_t, Datagrams::kSamplesPerFrame> frame{};
    while (!stop_.load()) {
        if (!processed.read(frame)) {
            // The device is gone: the transmission must not stay keyed with nothing to send.
            shared_.ptt.release();
            break;
        }
        // A frame read after the release is not sent: the operator let go before it was spoken.
        if (stop_.load() || !shared_.ptt.sendVoice(frame))
            break;
        shared_.recorder.append(frame);
        shared_.meter.setFrom(frame);
    }
    session_.createEndFrame();
    input->stop();
}

} // namespace quokka
