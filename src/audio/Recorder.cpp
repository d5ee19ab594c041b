// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/Recorder.h"

#include "audio/WavFileWriter.h"

#include <algorithm>

namespace quokka {

// Keeps recorded samples in 5 s heap blocks and hands them to a writer when the operator saves.
// Chunks pass through append, or through appendBytes when they come as raw bytes, into the store
// while the recording is open. A save takes the list of filled runs under the mutex, writes them
// unlocked, then locks again to close the recording and empty the store in one step. A failed save
// leaves both the store and the open flag as they were.
template <typename Fn>
bool Recorder::Store::forEachRun(Fn fn) const
{
    // Each block but the last is full, so the remainder gives its length: 100000 samples in blocks
    // of 40000 give runs of 40000, 40000 and 20000.
    std::size_t left = size_;
    for (const auto& block : blocks_) {
        const std::size_t n = std::min(left, kBlockSamples);
        if (!fn(std::span<const std::int16_t>(block->data(), n)))
            return false;
        left -= n;
    }
    return true;
}

void Recorder::Store::append(std::span<const std::int16_t> samples)
{
    while (!samples.empty()) {
        const std::size_t used = size_ % kBlockSamples;
        // A new block is added only when the first sample for it is at hand, so no run is ever
        // empty.
        if (used == 0 && size_ / kBlockSamples == blocks_.size())
            blocks_.push_back(std::make_unique<Block>());
        // Input that crosses a block's end is split: this pass fills the block and the next one
        // continues in a fresh block.
        const std::size_t n = std::min(samples.size(), kBlockSamples - used);
        std::copy_n(samples.begin(), n, blocks_[size_ / kBlockSamples]->begin() + std::ptrdiff_t(used));
        size_ += n;
        samples = samples.subspan(n);
    }
}

std::vector<std::span<const std::int16_t>> Recorder::Store::runs() const
{
    std::vector<std::span<const std::int16_t>> all;
    forEachRun([&all](std::span<const std::int16_t> run) {
        all.push_back(run);
        return true;
    });
    return all;
}

void Recorder::start()
{
    std::lock_guard lock(mutex_);
    open_.store(true);
}

bool Recorder::stopIfEmpty()
{
    // Testing and closing under one lock keeps a chunk from slipping in between and being left in
    // a closed recorder.
    std::lock_guard lock(mutex_);
    if (store_.samples() != 0)
        return false;
    open_.store(false);
    return true;
}

void Recorder::append(std::span<const std::int16_t> samples)
{
    // The unlocked test spares the audio threads the mutex while nothing is recorded.
    if (samples.size() != kChunkSamples || !recording())
        return;
    std::lock_guard lock(mutex_);
    // Asked again because a stop or a finished save may have closed the recording while this
    // thread waited for the lock.
    if (open_.load(std::memory_order_relaxed))
        store_.append(samples);
}

void Recorder::appendBytes(std::span<const char> payload)
{
    if (payload.size() != kChunkSamples * 2)
        return;
    std::array<std::int16_t, kChunkSamples> samples;
    const auto* bytes = reinterpret_cast<const unsigned char*>(payload.data());
    // Built from unsigned bytes, low one first, so the result does not depend on the host's byte
    // order: 0x34 0x12 gives 0x1234, and 0xFF 0xFF gives -1.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::int16_t(std::uint16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8)));
    append(samples);
}

std::size_t Recorder::chunkCount() const
{
    std::lock_guard lock(mutex_);
    // Exact, since append lets only whole chunks into the store.
    return store_.samples() / kChunkSamples;
}

std::vector<std::int16_t> Recorder::samples() const
{
    std::lock_guard lock(mutex_);
    std::vector<std::int16_t> all;
    all.reserve(store_.samples());
    store_.forEachRun([&all](std::span<const std::int16_t> run) {
        all.insert(all.end(), run.begin(), run.end());
        return true;
    });
    return all;
}

bool Recorder::saveTo(const QString& path, QString* error)
{
    WavFileWriter writer;
    if (!writer.open(path)) {
        if (error)
            *error = writer.errorString();
        return false;
    }
    const bool saved = save([&writer](std::span<const std::int16_t> run) { return writer.write(run); },
                            [&writer] { return writer.commit(); });
    if (!saved && error)
        *error = writer.errorString();
    return saved;
}

bool Recorder::save(const RunWriter& write, const std::function<bool()>& finish)
{
    // A second save is turned away at once: the first one's swap would free the blocks its runs
    // point into.
    if (saving_.exchange(true))
        return false;
    // What is recorded now is what the file gets. Its blocks are read without the lock: the audio
    // threads only ever write past them, and nothing but this save empties the store.
    std::vector<std::span<const std::int16_t>> runs;
    {
        std::lock_guard lock(mutex_);
        runs = store_.runs();
    }
    // The first failed write ends the loop and finish is then not called. With nothing recorded
    // there are no runs, and finish alone decides.
    bool ok = std::all_of(runs.begin(), runs.end(), write) && finish();
    Store written;
    if (ok) {
        std::lock_guard lock(mutex_);
        open_.store(false);
        std::swap(written, store_); // freed below, outside the lock
    }
    // Released only after the swap, so the next save cannot list blocks that are about to be taken
    // away.
    saving_.store(false);
    return ok;
}

} // namespace quokka
