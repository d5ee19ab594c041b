// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <optional>

namespace quokka {

// When the capture loop takes its next 20 ms frame from the sound input, so that frames leave
// 20 ms apart however the device hands them over. The device buffer is the queue: frames wait in
// it until their time, and the schedule sits just late enough that the next frame is there when
// it is due. Pure: the loop tells it when each frame was taken and how much the input held.
//
// - A frame the device had not delivered by its time, taken more than `kTolerance` late, moves
//   the schedule to that moment and `kReserve` beyond: one long interval instead of a burst to
//   catch up, and a device whose clock runs slower than ours costs one such step every few
//   seconds instead of a small one at nearly every hand-over.
// - A frame that was there keeps the schedule, however late the thread woke.
// - A schedule later than it needs to be (a whole spare frame waited at every turn for a second)
//   creeps back by `kCatchUp` per frame; that also absorbs a device clock faster than ours.
class SendPacer {
public:
    using Clock = std::chrono::steady_clock;
    using TimePoint = Clock::time_point;

    static constexpr std::chrono::microseconds kFrame{20000};
    static constexpr std::chrono::microseconds kTolerance{1000};
    static constexpr std::chrono::microseconds kCatchUp{250};
    static constexpr std::chrono::microseconds kReserve{5000};
    static constexpr int kSamplesPerFrame = 160;
    static constexpr int kWindowFrames = 50;
    // Spare samples that must wait at every turn of a window before the schedule creeps back: two
    // frames' worth, so the bursts of a device with long periods do not set it creeping.
    static constexpr long kSpareToCatchUp = 2L * kSamplesPerFrame;

    // When the next frame is due; none before the first.
    std::optional<TimePoint> due() const { return due_; }

    // A frame was taken at `now`; the input held `waiting` samples just before (the frame taken
    // included).
    void taken(TimePoint now, long waiting);

    bool catchingUp() const { return catchingUp_; }

private:
    std::optional<TimePoint> due_;
    bool catchingUp_ = false;
    int windowFrames_ = 0;
    long windowLeast_ = 0;
};

} // namespace quokka
