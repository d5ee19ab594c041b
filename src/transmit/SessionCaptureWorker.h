// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "transmit/CaptureInput.h"
#include "transmit/TransmitProcessor.h"
#include "link/SessionWorker.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace quokka {

class ActivityState;
class LevelMeter;
class LinkSession;
class PushToTalk;
class Recorder;
class RetryDelay;
class SerialLine;

// The capture side of one link session. It hands the session to push-to-talk for as long as the
// session lives and, when push-to-talk comes from VOX or a serial line, runs `txAudioVOXStream` on
// a thread of its own: every 20 ms frame of the sound input is recorded, judged (VOX level or the
// modem line, whose edges toggle push-to-talk) and sent as a voice frame while a transmission runs.
// When the sound input stops delivering in the middle of the session, the transmission ends, the
// operator is told, and the input is opened again at growing intervals until it works; VOX and the
// serial line key again from the first frame it delivers.
class SessionCaptureWorker final : public SessionWorker {
public:
    enum class Trigger { Manual, Vox, SerialCd, SerialCts, SerialDsr };
    // The `rxCtrl` setting: "Manual", "VOX", "Serial CD", "Serial CTS", "Serial DSR".
    static Trigger triggerFor(const QString& rxCtrl);

    struct Options {
        Trigger trigger = Trigger::Manual;
        int voxThreshold = 200; // `vox_threshold`, RMS
        int voxDelay = 50;      // `vox_delay`, frames of 20 ms
        CaptureInput input;
        // The waits before each new try at a lost input (see RetryDelay).
        std::chrono::milliseconds retryFirst{500};
        std::chrono::milliseconds retryMost{10000};
    };
    struct Shared {
        PushToTalk& ptt;
        const ActivityState& activity; // whether a session is connected, for VOX
        LevelMeter& meter;
        Recorder& recorder;
        std::shared_ptr<SerialLine> serialRx; // the RX-control port; may be absent or closed
    };

    // Starts the thread at once (none in "Manual" mode). `session` and everything in `shared` must
    // outlive it.
    SessionCaptureWorker(LinkSession& session, Shared shared, Options options);
    // Stops and joins the thread, then takes the session back from push-to-talk, which ends a
    // transmission that still runs on it.
    ~SessionCaptureWorker() override;

    void requestStop() override;

private:
    void txAudioVOXStream();
    // Captures until the loop stops (true) or the input fails (false); `delivered` tells whether
    // the input gave anything before that.
    bool captureFrom(PcmSource& input, bool& delivered);
    // Null once the loop stops first.
    std::unique_ptr<PcmSource> reopenInput(RetryDelay& delay);
    bool running() const;
    bool lineAsserted() const;

    LinkSession& session_;
    Shared shared_;
    Options options_;
    bool inputLost_ = false; // the capture thread's own
    std::unique_ptr<TransmitProcessor> processor_; // the capture thread's own, kept across a lost input
    std::atomic<bool> stop_{false};
    std::mutex stopMutex_;
    std::condition_variable stopped_;
    std::thread thread_;
};

} // namespace quokka
