// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "transmit/CaptureInput.h"

#include <atomic>
#include <thread>

namespace quokka {

class LevelMeter;
class LinkSession;
class PushToTalk;
class Recorder;

// `txAudioStream`, the capture loop of one push-to-talk transmission in "Manual" mode, on a thread
// of its own: every 20 ms frame read from the sound input is recorded, metered and sent as a voice
// frame while the transmission runs; once it has ended, the end frame follows the last voice frame.
class CaptureWorker {
public:
    struct Shared {
        PushToTalk& ptt;
        LevelMeter& meter;
        Recorder& recorder;
    };

    // Starts the thread at once. `session` and everything in `shared` must outlive it.
    CaptureWorker(LinkSession& session, Shared shared, CaptureInput input);
    ~CaptureWorker(); // stops and joins
    CaptureWorker(const CaptureWorker&) = delete;
    CaptureWorker& operator=(const CaptureWorker&) = delete;

    void requestStop() { stop_.store(true); }

private:
    void txAudioStream();

    LinkSession& session_;
    Shared shared_;
    CaptureInput input_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace quokka
