// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace quokka {

// The REC button's recording: 20 ms chunks of the link's audio, received and captured, kept in
// memory in the order they arrive until the operator saves them as a WAV file. The receive and
// capture threads append every 20 ms; the GUI thread opens and closes, and a thread of the
// caller's saves. The lock the audio threads take is never held across file I/O: a save writes
// what was recorded when it began straight out of the buffer while the appends go on behind it.
class Recorder {
public:
    static constexpr std::size_t kChunkSamples = 160;

    // REC pressed while idle: the buffer opens.
    void start();
    // REC pressed with nothing recorded: closes and returns true. Something recorded: stays open
    // and returns false (the recording is to be saved).
    bool stopIfEmpty();
    // Whether the recording is open (any thread).
    bool recording() const { return open_.load(std::memory_order_relaxed); }

    // Any thread. Kept only while open; anything but a whole 20 ms chunk is not the link's audio.
    void append(std::span<const std::int16_t> samples);
    // A received payload: 320 bytes of little-endian samples.
    void appendBytes(std::span<const char> payload);

    std::size_t chunkCount() const;
    bool empty() const { return chunkCount() == 0; }

    // Writes everything recorded up to the moment it is called to `path` and, once the file is in
    // place, closes and empties the buffer (what arrived while the file was written came after the
    // end of the recording). When the file cannot be written, recording goes on with nothing lost,
    // and `error` says why. Any thread but an audio one; one save at a time.
    bool saveTo(const QString& path, QString* error);

    // The same through any writer: `write` gets the recording run by run, `finish` puts the result
    // in place. Either returning false fails the save.
    using RunWriter = std::function<bool(std::span<const std::int16_t> run)>;
    bool save(const RunWriter& write, const std::function<bool()>& finish);

    // A copy of what is recorded (for checks).
    std::vector<std::int16_t> samples() const;

private:
    // Chunks in fixed blocks: growing never copies what is already recorded, and memory follows
    // the length of the recording (about 1 MB a minute for each path that feeds it).
    class Store {
    public:
        void append(std::span<const std::int16_t> samples);
        std::size_t samples() const { return size_; }
        template <typename Fn>
        bool forEachRun(Fn fn) const;
        // The runs holding the first `samples()` samples as they are now. Blocks never move and
        // appends only write past the end, so the runs can be read without the lock while the
        // store grows; they stay valid until the store is emptied.
        std::vector<std::span<const std::int16_t>> runs() const;

    private:
        static constexpr std::size_t kBlockSamples = kChunkSamples * 250; // 5 s
        using Block = std::array<std::int16_t, kBlockSamples>;
        std::vector<std::unique_ptr<Block>> blocks_;
        std::size_t size_ = 0;
    };

    mutable std::mutex mutex_;
    std::atomic<bool> open_{false};
    std::atomic<bool> saving_{false}; // the store is emptied only by the save that holds this
    Store store_;
};

} // namespace quokka
