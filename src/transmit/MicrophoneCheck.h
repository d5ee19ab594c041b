// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/LevelMeter.h"
#include "audio/PcmSink.h"
#include "transmit/CaptureInput.h"
#include "transmit/TransmitStages.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace quokka {

// The operator hears what the room would hear, without going on the air: a few seconds recorded
// from the sound input through the cleaning a transmission gets (TransmitProcessor, with the
// stages asked for), then the cleaned recording played to the sound output. Nothing touches the
// link. Both halves run on a thread of its own; the window follows `phase` and the two meters
// (the input as captured, and as it would be sent), which the thread sets for every frame.
class MicrophoneCheck {
public:
    using OutputOpener = std::function<std::unique_ptr<PcmSink>(QString* error)>;

    struct Request {
        CaptureInput input;                 // the device (its `processing` is not used)
        std::optional<int> deviceOut;       // none: the system's default output
        OutputOpener openOutput;            // none: PortAudio on deviceOut
        TransmitStages stages;
        std::chrono::milliseconds length{5000};
    };

    enum class Phase { Idle, Recording, Playing, Done, Failed };

    MicrophoneCheck() = default;
    ~MicrophoneCheck(); // cancels and joins
    MicrophoneCheck(const MicrophoneCheck&) = delete;
    MicrophoneCheck& operator=(const MicrophoneCheck&) = delete;

    // Starts a check unless one runs (false). Returns at once.
    bool start(Request request);
    // Ends a running check at once (what is still queued for the speaker is dropped) and joins it.
    void cancel();

    Phase phase() const { return phase_.load(); }
    bool running() const { return phase() == Phase::Recording || phase() == Phase::Playing; }
    // Failed: the system's text when a device could not be opened; empty when one stopped working.
    QString error() const;

    const LevelMeter& rawMeter() const { return raw_; }
    const LevelMeter& processedMeter() const { return processed_; }

private:
    void run(Request request);
    void fail(const QString& error);

    std::atomic<Phase> phase_{Phase::Idle};
    std::atomic<bool> stop_{false};
    LevelMeter raw_;
    LevelMeter processed_;
    mutable std::mutex errorLock_;
    QString error_;
    std::thread thread_;
};

} // namespace quokka
