// SPDX-License-Identifier: GPL-3.0-or-later
#include "rooms/RoomScanner.h"

namespace quokka {

RoomScanner::RoomScanner(Hooks hooks, Timings timings, QObject* parent)
    : QObject(parent), hooks_(std::move(hooks)), timings_(timings)
{
    stepTimer_.setSingleShot(true);
    stepTimer_.setInterval(timings_.step);
    connect(&stepTimer_, &QTimer::timeout, this, &RoomScanner::scanStep);
}

void RoomScanner::toggleScan()
{
    if (!hooks_.connected())
        return;
    if (scanning_)
        stopScan();
    else if (!scanList_.isEmpty())
        startScan();
}

void RoomScanner::startScan()
{
    scanning_ = true;
    // The start counts as activity: a hold still set from earlier voice lasts one more hold time.
    lastVoiceMs_.store(hooks_.now());
    emit scanningChanged(true);
    scanStep();
}

void RoomScanner::stopScan()
{
    const bool wasScanning = scanning_;
    scanning_ = false;
    stepTimer_.stop();
    if (wasScanning)
        emit scanningChanged(false);
}

void RoomScanner::scanStep()
{
    if (!scanning_)
        return;
    if (hooks_.connected()) {
        if (!scanPaused_.load()) {
            if (scanList_.isEmpty()) {
                stopScan();
                return;
            }
            if (scanPosition_ >= scanList_.size())
                scanPosition_ = 0;
            const QString room = scanList_.at(scanPosition_);
            scanPosition_ = (scanPosition_ + 1) % scanList_.size();
            hooks_.enterRoom(room);
        }
        if (hooks_.now() - lastVoiceMs_.load() > timings_.hold)
            resumeScan();
    }
    // enterRoom may have ended the scan (a disconnect on the way); no step then.
    if (scanning_)
        stepTimer_.start();
}

void RoomScanner::pauseScan()
{
    // The stamp before the flag: the step that sees the flag also sees a fresh stamp.
    lastVoiceMs_.store(hooks_.now());
    scanPaused_.store(true);
}

} // namespace quokka
