// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/Recorder.h"

#include "audio/WavFileWriter.h"

#include <algorithm>

namespace quokka {

template <typename Fn>
bool Recorder::Store::forEachRun(Fn fn) const
{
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
        if (used == 0 && size_ / kBlockSamples == blocks_.size())
            blocks_.push_back(std::make_unique<Block>());
        const std::size_t n = std::min(samples.size(), kBlockSamples - used);
        std::copy_n(samples.begin(), n, blocks_[size_ / kBlockSamples]->begin() + std::ptrdiff_t(used));
        size_ += n;
        samples = samples.subspan(n);
    }
}

void Recorder::Store::appendAll(const Store& other)
{
    other.forEachRun([this](std::span<const std::int16_t> run) {
        append(run);
        return true;
    });
}

void Recorder::start()
{
    std::lock_guard lock(mutex_);
    open_.store(true);
}

bool Recorder::stopIfEmpty()
{
    std::lock_guard lock(mutex_);
    if (store_.samples() != 0)
        return false;
    open_.store(false);
    return true;
}

void Recorder::append(std::span<const std::int16_t> samples)
{
    if (samples.size() != kChunkSamples || !recording())
        return;
    std::lock_guard lock(mutex_);
    if (open_.load(std::memory_order_relaxed))
        store_.append(samples);
}

void Recorder::appendBytes(std::span<const char> payload)
{
    if (payload.size() != kChunkSamples * 2)
        return;
    std::array<std::int16_t, kChunkSamples> samples;
    const auto* bytes = reinterpret_cast<const unsigned char*>(payload.data());
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::int16_t(std::uint16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8)));
    append(samples);
}

std::size_t Recorder::chunkCount() const
{
    std::lock_guard lock(mutex_);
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
    // The bulk is written without holding up the audio threads; what they add meanwhile is
    // written under the lock at the end, together with the closing.
    Store taken;
    {
        std::lock_guard lock(mutex_);
        std::swap(taken, store_);
    }
    auto writeAll = [](WavFileWriter& writer, const Store& store) {
        return store.forEachRun([&writer](std::span<const std::int16_t> run) { return writer.write(run); });
    };

    WavFileWriter writer;
    bool ok = writer.open(path) && writeAll(writer, taken);
    std::lock_guard lock(mutex_);
    if (ok && writeAll(writer, store_) && writer.commit()) {
        open_.store(false);
        store_ = Store();
        return true;
    }
    if (error)
        *error = writer.errorString();
    // Nothing is lost: what was taken goes back in front of what arrived meanwhile.
    taken.appendAll(store_);
    std::swap(taken, store_);
    return false;
}

} // namespace quokka
