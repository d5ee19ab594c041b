// SPDX-License-Identifier: GPL-3.0-or-later
#include "rooms/RoomScanner.h"

namespace quokka {

RoomScanner::RoomScanner(Hooks hooks, Timings timings, QObject* parent)
    : QObject(parent), hooks_(std::move(hooks)), timings_(timings)
{
    handle_scan_.setSingleShot(true);
    handle_scan_.setInterval(timings_.step);
    connect(&handle_scan_, &QTimer::timeout, this, &RoomScanner::scanner_room);
}

void RoomScanner::btnscan()
{
    if (!hooks_.connected())
        return;
    if (switch_scan_)
        scanner_stop();
    else if (!scanneo_room_list_.isEmpty())
        scanner_start();
}

void RoomScanner::scanner_start()
{
    switch_scan_ = true;
    // The start counts as activity: a hold still set from earlier voice lasts one more hold time.
    lastvoice_.store(hooks_.now());
    emit scanningChanged(true);
    scanner_room();
}

void RoomScanner::scanner_stop()
{
    const bool wasScanning = switch_scan_;
    switch_scan_ = false;
    handle_scan_.stop();
    if (wasScanning)
        emit scanningChanged(false);
}

void RoomScanner::scanner_room()
{
    if (!switch_scan_)
        return;
    if (hooks_.connected()) {
        if (!pause_scanneo_flag_.load()) {
            if (scanneo_room_list_.isEmpty()) {
                scanner_stop();
                return;
            }
            if (puntero_scan_ >= scanneo_room_list_.size())
                puntero_scan_ = 0;
            const QString room = scanneo_room_list_.at(puntero_scan_);
            puntero_scan_ = (puntero_scan_ + 1) % scanneo_room_list_.size();
            hooks_.enterRoom(room);
        }
        if (hooks_.now() - lastvoice_.load() > timings_.hold)
            resume_scanneo();
    }
    // enterRoom may have ended the scan (a disconnect on the way); no step then.
    if (switch_scan_)
        handle_scan_.start();
}

void RoomScanner::pausar_scanneo()
{
    // The stamp before the flag: the step that sees the flag also sees a fresh stamp.
    lastvoice_.store(hooks_.now());
    pause_scanneo_flag_.store(true);
}

} // namespace quokka
