// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/RxVoice.h"
#include "link/ReceiveEvents.h"
#include "link/ReceiveHooks.h"
#include "link/SessionWorker.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace quokka {

class ActivityState;
class LevelMeter;
class LinkSession;
class PcmSink;

// `rxAudioStream`, the session's listening half, on a thread of its own: opens the sound output,
// waits a second, sends LOGIN, then reads every datagram from the master and dispatches it until
// the session stops. Between datagrams it plays received voice one 20 ms turn at a time: the wait
// for the next datagram ends when the next turn is due. A short receive time-out lets it see the
// stop even when the master is silent. A sound output that fails in the middle of the session is
// opened again (ReceiveOutput) while everything else goes on.
class ReceiveWorker final : public SessionWorker {
public:
    using OutputOpener = std::function<std::unique_ptr<PcmSink>(QString* error)>;

    struct Options {
        std::optional<int> deviceOut;                      // the `outputDeviceNumber` setting; none = the default output
        bool beep = false;
        std::chrono::milliseconds loginDelay{1000};
        std::chrono::milliseconds receivePoll{100};
        int leadMs = 20;                                   // what the device holds ahead of each turn
        std::chrono::milliseconds reopenEvery{1000};       // the tries at an output that went away
        JitterBuffer::Tuning jitter{};
        OutputOpener openOutput;                           // none: a PortAudio stream on deviceOut
        std::shared_ptr<const std::atomic<bool>> levelling; // the `rx_level` switch, read every turn; none: off
    };

    struct Shared {
        ActivityState& activity;
        LevelMeter& meter;
        const std::atomic<bool>& muted;
        ReceiveHooks hooks;
    };

    // Starts the thread at once. `session` and everything in `shared` and `events` must outlive it.
    ReceiveWorker(LinkSession& session, ReceiveEvents& events, Shared shared, Options options);
    ~ReceiveWorker() override;

    void requestStop() override;

private:
    void rxAudioStream();
    void dispatch(std::span<const char> datagram, RxVoice& voice);

    LinkSession& session_;
    ReceiveEvents& events_;
    Shared shared_;
    Options options_;
    std::thread thread_;
};

} // namespace quokka
