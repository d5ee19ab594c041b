// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/SteadyClock.h"

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>

namespace quokka {

// One room per step; received voice holds the room until it has been quiet for longer than `hold`.
struct ScannerTimings {
    std::chrono::milliseconds step{1000};
    Millis hold = 5000;
};

// The room scanner: while connected it visits the rooms of its list one step at a time and holds
// on a room while voice is received there, moving on once the room has been quiet for longer than
// the hold time. Lives on the GUI thread; only pauseScan() may be called from the receive
// thread.
class RoomScanner : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<bool()> connected;                 // `isLinkConnected`
        std::function<void(const QString&)> enterRoom;   // currentRoom, the room box, the PONG
        std::function<Millis()> now = steadyNowMs;
    };
    using Timings = ScannerTimings;

    explicit RoomScanner(Hooks hooks, Timings timings = {}, QObject* parent = nullptr);

    // the `scanRooms` setting. Replacing it while scanning keeps the position; a position past the end
    // starts again at the first room.
    void setRooms(const QStringList& rooms) { scanList_ = rooms; }
    const QStringList& rooms() const { return scanList_; }

    // The SCAN button: nothing while disconnected; stops a running scanner, starts one with a
    // non-empty list.
    void toggleScan();
    void startScan();
    void stopScan();
    // One step; the next one follows after the step time while scanning.
    void scanStep();

    // Received voice holds the scanner (any thread, whether scanning or not).
    void pauseScan();
    void resumeScan() { scanPaused_.store(false); }

    bool isScanning() const { return scanning_; }
    bool paused() const { return scanPaused_.load(); }
    qsizetype scanPosition() const { return scanPosition_; }

signals:
    void scanningChanged(bool scanning);

private:
    Hooks hooks_;
    Timings timings_;
    QStringList scanList_;
    qsizetype scanPosition_ = 0;
    bool scanning_ = false;
    std::atomic<bool> scanPaused_{false};
    std::atomic<Millis> lastVoiceMs_{0};
    QTimer stepTimer_;
};

} // namespace quokka
