// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quokka {

// Keeps the receive thread's 20 ms turns on the sound output's own clock. The turns are timed on
// the steady clock and the device plays on its own crystal; the two drift apart by up to a few
// hundred parts per million (0.36 to 1.8 s an hour), so a device left alone slowly fills until
// every write blocks, or runs dry. After each turn's write the loop tells how much room the device
// has left. The first second after the lead was laid gives the reference; from then on, once a
// second, the mean room is compared with it, and when they differ by more than `kTolerance` the
// next turns move by a millisecond: earlier when the device has more room (it plays faster than
// the turns come), later when it has less. A millisecond a second follows a clock up to 1000 ppm
// off. The room is compared with its own reference, not with the lead itself, because what a
// device reports as free depends on how it hands samples over.
//
// Pure: the loop gives every reading, and moves the turns itself.
class PlayoutPacer {
public:
    static constexpr int kWindowTurns = 50;          // one second of turns
    static constexpr long kToleranceSamples = 40;    // 5 ms at 8000 Hz
    static constexpr int kStepMs = 1;

    // The device was given its lead again (a transmission's first turn, after running dry, a
    // device opened anew): the next second gives the reference.
    void restart();

    // The device had `room` samples free right after this turn's write. Returns by how many
    // milliseconds the next turns move (negative: earlier).
    int turnWritten(long room);

    bool haveReference() const { return haveReference_; }

private:
    long long windowSum_ = 0;
    int windowTurns_ = 0;
    bool haveReference_ = false;
    double reference_ = 0;
};

} // namespace quokka
