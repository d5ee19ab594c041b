// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/PcmSink.h"
#include "base/SteadyClock.h"

#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace quokka {

class ReceiveEvents;

// The receive thread's sound output, which may go away in the middle of a session (a USB sound
// card unplugged) and come back. While the device works, `sink()` is the device. Once a write
// fails, the device is dropped, the loss reported once, and `sink()` is a stand-in that takes each
// turn at once and drops it, so the receive loop keeps its beat: voice is still shown, logged and
// recorded, only not heard. Every `retryEvery` the device is opened again (a failed try costs the
// receive thread a few milliseconds). A device that hangs opens as well as one that works, so the
// one that opens is on trial: given a little silence, it is reported back and used once it is seen
// playing it, and dropped quietly for the next try if it is not within a second.
class ReceiveOutput {
public:
    using Opener = std::function<std::unique_ptr<PcmSink>(QString* error)>;

    ReceiveOutput(Opener opener, ReceiveEvents& events, std::chrono::milliseconds retryEvery);
    ~ReceiveOutput();
    ReceiveOutput(const ReceiveOutput&) = delete;
    ReceiveOutput& operator=(const ReceiveOutput&) = delete;

    // The session's first opening; false with the system's text in `error`.
    bool open(QString* error);

    // The device, or the stand-in while it is missing.
    PcmSink& sink();
    bool missing() const { return !device_; }

    // A write to the device failed at `now`.
    void lose(Millis now);
    // While the device is missing: opens it again when a try is due at `now`, or judges the one on
    // trial; true when it is back.
    bool reopenIfDue(Millis now);

    // The session's end: what the device still holds is not waited for.
    void discard();

private:
    class Dropped;

    // Opens the device and gives it the trial's silence.
    void startTrial(Millis now);
    // Takes the device on trial when it is seen playing, drops it when its time is up; true when taken.
    bool judgeTrial(Millis now);

    Opener opener_;
    ReceiveEvents& events_;
    std::chrono::milliseconds retryEvery_;
    std::unique_ptr<PcmSink> device_;
    std::unique_ptr<Dropped> dropped_;
    Millis nextTryAt_ = 0;

    std::unique_ptr<PcmSink> onTrial_;
    std::optional<long> roomAfterTrialWrite_;
    Millis trialEndsAt_ = 0;
};

} // namespace quokka
