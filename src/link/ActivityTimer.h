// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/ActivityState.h"

#include <QObject>
#include <QTimer>
#include <chrono>

namespace quokka {

class LevelMeter;

// Drives the activity state on the GUI thread: every 10 ms a step, and every applied change (the
// timer's own or a direct one) has its TX-control line and meter effects carried out, then is
// announced through `statusApplied` for the window's captions and colours.
// While nothing can change (idle, no frame stamped) the timer rests instead of waking the window
// 100 times a second; the next stamp restarts it at once.
class ActivityTimer : public QObject {
    Q_OBJECT
public:
    ActivityTimer(ActivityState& state, LevelMeter& meter, QObject* parent = nullptr);
    ~ActivityTimer() override;

    void start(std::chrono::milliseconds interval = std::chrono::milliseconds(10));
    void stop();

    // `changeStatus` from the GUI thread (a new talker posted by the receive thread, a captured
    // frame posted by the capture thread, a push-to-talk release, Connect).
    void changeStatus(ActivityStatus status);

    ActivityState& state() const { return state_; }
    // The 10 ms timer is running now (false while it rests or after stop).
    bool ticking() const { return timer_.isActive(); }

signals:
    void statusApplied(const quokka::ActivityChange& change);

private:
    void timerStep();
    void wakeUp();
    void carryOut(const ActivityChange& change);

    ActivityState& state_;
    LevelMeter& meter_;
    QTimer timer_;
    bool started_ = false;
};

} // namespace quokka

Q_DECLARE_METATYPE(quokka::ActivityChange)
