// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "transmit/CaptureInput.h"
#include "link/SessionWorker.h"

#include <QString>
#include <atomic>
#include <memory>
#include <thread>

namespace quokka {

class ActivityState;
class LevelMeter;
class LinkSession;
class PushToTalk;
class Recorder;
class SerialLine;

// The capture side of one link session. It hands the session to push-to-talk for as long as the
// session lives and, when push-to-talk comes from VOX or a serial line, runs `txAudioVOXStream` on
// a thread of its own: every 20 ms frame of the sound input is recorded, judged (VOX level or the
// modem line, whose edges toggle push-to-talk) and sent as a voice frame while a transmission runs.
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

    void requestStop() override { stop_.store(true); }

private:
    void txAudioVOXStream();
    bool lineAsserted() const;

    LinkSession& session_;
    Shared shared_;
    Options options_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace quokka
