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
// the hold time. Lives on the GUI thread; only pausar_scanneo() may be called from the receive
// thread.
class RoomScanner : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<bool()> connected;                 // `switch_connect`
        std::function<void(const QString&)> enterRoom;   // room_activo, the room box, the PONG
        std::function<Millis()> now = steadyNowMs;
    };
    using Timings = ScannerTimings;

    explicit RoomScanner(Hooks hooks, Timings timings = {}, QObject* parent = nullptr);

    // `scanneo_room_list`. Replacing it while scanning keeps the position; a position past the end
    // starts again at the first room.
    void setRooms(const QStringList& rooms) { scanneo_room_list_ = rooms; }
    const QStringList& rooms() const { return scanneo_room_list_; }

    // The SCAN button: nothing while disconnected; stops a running scanner, starts one with a
    // non-empty list.
    void btnscan();
    void scanner_start();
    void scanner_stop();
    // One step; the next one follows after the step time while scanning.
    void scanner_room();

    // Received voice holds the scanner (any thread, whether scanning or not).
    void pausar_scanneo();
    void resume_scanneo() { pause_scanneo_flag_.store(false); }

    bool switch_scan() const { return switch_scan_; }
    bool paused() const { return pause_scanneo_flag_.load(); }
    qsizetype puntero_scan() const { return puntero_scan_; }

signals:
    void scanningChanged(bool scanning);

private:
    Hooks hooks_;
    Timings timings_;
    QStringList scanneo_room_list_;
    qsizetype puntero_scan_ = 0;
    bool switch_scan_ = false;
    std::atomic<bool> pause_scanneo_flag_{false};
    std::atomic<Millis> lastvoice_{0};
    QTimer handle_scan_;
};

} // namespace quokka
