// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <atomic>

namespace quokka {

// Plays a WAV file on the default output in the file's own format (channels, rate, sample width),
// 1024 frames at a time, and returns once the end has been heard: PortAudio on ALSA drops what is
// still queued when a stream stops, so the last block is left to play out first.
// Blocks the calling thread for the length of the sound; needs an AudioSystem alive.
class WavPlayer {
public:
    static constexpr long kBlockFrames = 1024;

    // False when the file cannot be read or the output cannot be opened; nothing is shown (the
    // caller goes on without the sound). `cancel`, when given, ends the playback early.
    static bool playWave(const QString& path, const std::atomic<bool>* cancel = nullptr);
};

} // namespace quokka
