// SPDX-License-Identifier: GPL-3.0-or-later
// The jitter buffer on the local network's impaired links, without sockets or devices: for each
// named link, one arrival trace (40 transmissions of 10 s, 2 s apart, a frame every 20 ms, the
// fates drawn by testnet's ImpairmentModel with a fixed seed; talk spurts of 1.1 s and pauses of
// 0.4 s) played by
//   (a) the client's jitter buffer,
//   (b) the fixed 60 ms cushion it replaced (arrival order, the cushion again after the device ran dry),
//   (c) the oracle: the smallest fixed delay after each transmission's first arrival that keeps late
//       frames at or below 1 % of that same trace,
//   (d) speexdsp's jitter buffer, where installed.
// Then the CPU per frame of the voice path with the buffer against the cushion's, in the same run.
// Prints Markdown tables.
#include "ThreadCpuClock.h"
#include "audio/LevelMeter.h"
#include "audio/PcmSink.h"
#include "link/ActivityState.h"
#include "link/RxVoice.h"
#include "testnet/ImpairmentModel.h"
#include "testnet/LinkImpairment.h"

#ifdef QUOKKA_BENCH_SPEEXDSP
#include <speex/speex_jitter.h>
#endif

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <map>
#include <vector>

using namespace std::chrono;
using quokka::Millis;

namespace {

constexpr int kTransmissions = 40;
constexpr int kFrames = 500;
constexpr Millis kGap = 2000;
constexpr Millis kFrameMs = 20;

struct Arrival {
    Millis at;
    int transmission;
    int seq;
};

struct Trace {
    std::vector<Arrival> arrivals;           // in time order, copies included
    std::vector<Millis> sent;                // per transmission, its first frame's send time
    int lost = 0;                            // frames that never arrived
    int total = kTransmissions * kFrames;
};

Trace traceOf(const quokka::testnet::ImpairmentSettings& link, quint64 seed)
{
    quokka::testnet::ImpairmentModel model(link, seed);
    Trace trace;
    Millis t = 1000;
    for (int tx = 0; tx < kTransmissions; ++tx) {
        trace.sent.push_back(t);
        for (int k = 0; k <= kFrames; ++k) { // the end frame too
            const auto fates = model.fate(milliseconds(t + kFrameMs * k));
            if (fates.empty() && k < kFrames)
                ++trace.lost;
            for (const auto at : fates)
                trace.arrivals.push_back({Millis(at.count()), tx, k});
        }
        t += kFrameMs * kFrames + kGap;
    }
    std::stable_sort(trace.arrivals.begin(), trace.arrivals.end(),
                     [](const Arrival& a, const Arrival& b) { return a.at < b.at; });
    return trace;
}

struct Result {
    double concealedPct = 0; // turns with no frame (lost, late, gaps) per frame sent
    double latePct = 0;      // frames that came but were not played in their place
    double p50 = 0, p95 = 0; // arrival to turn, of played frames
    QString note;
};

double percentile(std::vector<Millis> v, double q)
{
    if (v.empty())
        return 0;
    const auto rank = std::size_t(std::min(double(v.size() - 1), q * double(v.size())));
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(rank), v.end());
    return double(v[rank]);
}

// Talk spurts of 1.1 s with 0.4 s pauses between them, as speech has.
bool pause(int seq)
{
    return seq % 75 >= 55;
}

Result client(const Trace& trace)
{
    quokka::JitterBuffer buffer;
    std::vector<Millis> waits;
    int concealed = 0, late = 0;
    std::size_t next = 0;
    const Millis end = trace.arrivals.back().at + 3000;
    const std::vector<std::int16_t> voice(160, 3000), quiet(160, 5);
    for (Millis now = 0; now < end; ++now) {
        while (next < trace.arrivals.size() && trace.arrivals[next].at <= now) {
            const Arrival& a = trace.arrivals[next++];
            const bool endFrame = a.seq == kFrames;
            buffer.push(std::uint8_t(1 + a.transmission % 200), std::uint16_t(a.seq), endFrame,
                        endFrame ? nullptr : (pause(a.seq) ? quiet : voice).data(), now);
        }
        if (const auto turn = buffer.nextTurnAt(); turn && *turn <= now) {
            const auto pulled = buffer.pull(now);
            if (pulled.kind == quokka::JitterBuffer::Kind::Voice)
                waits.push_back(now - pulled.arrivedAt);
            if (pulled.kind == quokka::JitterBuffer::Kind::End) {
                concealed += buffer.counts().concealed;
                late += buffer.counts().late;
            }
        }
    }
    return {100.0 * concealed / trace.total, 100.0 * late / trace.total, percentile(waits, 0.5), percentile(waits, 0.95), {}};
}

// The path this buffer replaced: each frame written as it came, 60 ms of silence ahead of a
// transmission and after the device ran dry. The device plays 8 samples a millisecond.
Result cushion(const Trace& trace)
{
    constexpr Millis kCushion = 60;
    std::vector<Millis> waits;
    double queuedUntil = 0; // when the device runs dry
    double gapMs = 0;
    int outOfOrder = 0, twice = 0;
    std::vector<int> lastSeq(kTransmissions, -1);
    std::vector<std::vector<bool>> seen(kTransmissions, std::vector<bool>(kFrames + 1, false));
    for (const Arrival& a : trace.arrivals) {
        if (a.seq == kFrames)
            continue; // the end frame's silence is not voice
        const double now = double(a.at);
        const bool dry = now >= queuedUntil;
        if (dry) {
            // Dry inside a transmission: what was missing is heard as a gap.
            if (lastSeq[std::size_t(a.transmission)] >= 0)
                gapMs += now - queuedUntil;
            queuedUntil = now + double(kCushion);
        }
        waits.push_back(Millis(queuedUntil - now));
        queuedUntil += double(kFrameMs);
        if (seen[std::size_t(a.transmission)][std::size_t(a.seq)])
            ++twice;
        else if (a.seq < lastSeq[std::size_t(a.transmission)])
            ++outOfOrder;
        seen[std::size_t(a.transmission)][std::size_t(a.seq)] = true;
        lastSeq[std::size_t(a.transmission)] = std::max(lastSeq[std::size_t(a.transmission)], a.seq);
    }
    Result r;
    r.concealedPct = 100.0 * (trace.lost + gapMs / double(kFrameMs)) / trace.total;
    r.latePct = 100.0 * outOfOrder / trace.total;
    r.p50 = percentile(waits, 0.5);
    r.p95 = percentile(waits, 0.95);
    r.note = QStringLiteral("nothing concealed: losses shorten the stream, gaps %1 %, played out of order %2 %, twice %3 %")
                 .arg(100.0 * gapMs / double(kFrameMs) / trace.total, 0, 'f', 2)
                 .arg(r.latePct, 0, 'f', 2)
                 .arg(100.0 * twice / trace.total, 0, 'f', 2);
    return r;
}

Result oracle(const Trace& trace, Millis* delay)
{
    // Each frame's first copy, against its transmission's first arrival.
    std::vector<Millis> first(kTransmissions, -1);
    std::vector<int> firstSeq(kTransmissions, 0);
    std::map<std::pair<int, int>, Millis> earliest;
    for (const Arrival& a : trace.arrivals) {
        if (a.seq == kFrames)
            continue;
        if (first[std::size_t(a.transmission)] < 0) {
            first[std::size_t(a.transmission)] = a.at;
            firstSeq[std::size_t(a.transmission)] = a.seq;
        }
        earliest.try_emplace({a.transmission, a.seq}, a.at);
    }
    // How far behind its place each frame came; the smallest delay that covers 99 % of all frames.
    std::vector<Millis> behind;
    for (const auto& [key, at] : earliest) {
        const Millis place = first[std::size_t(key.first)] + kFrameMs * (key.second - firstSeq[std::size_t(key.first)]);
        behind.push_back(at - place);
    }
    std::vector<Millis> sorted = behind;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t allowedLate = std::size_t(0.01 * trace.total);
    const std::size_t keep = sorted.size() > allowedLate ? sorted.size() - allowedLate : 0;
    const Millis d = keep == 0 ? 0 : std::max<Millis>(0, sorted[keep - 1]);
    *delay = d;
    std::vector<Millis> waits;
    int late = 0;
    for (const Millis b : behind) {
        if (b > d)
            ++late;
        else
            waits.push_back(d - b);
    }
    return {100.0 * (trace.lost + late) / trace.total, 100.0 * late / trace.total, percentile(waits, 0.5), percentile(waits, 0.95), {}};
}

#ifdef QUOKKA_BENCH_SPEEXDSP
Result speex(const Trace& trace)
{
    ::JitterBuffer* jb = jitter_buffer_init(160);
    std::vector<Millis> waits;
    int concealed = 0, played = 0;
    std::size_t next = 0;
    int current = -1;
    bool running = false;
    int turnsLeft = 0;
    Millis nextTurn = 0;
    char byte = 0;
    const Millis end = trace.arrivals.back().at + 3000;
    for (Millis now = 0; now < end; ++now) {
        while (next < trace.arrivals.size() && trace.arrivals[next].at <= now) {
            const Arrival& a = trace.arrivals[next++];
            if (a.seq == kFrames)
                continue;
            if (a.transmission != current) {
                // A new talker: the buffer starts over, as the client does on a new session.
                jitter_buffer_reset(jb);
                current = a.transmission;
                running = true;
                turnsLeft = kFrames + 25;
                nextTurn = now;
            }
            JitterBufferPacket p{};
            p.data = &byte;
            p.len = 1;
            p.timestamp = spx_uint32_t(a.seq * 160);
            p.span = 160;
            p.sequence = spx_uint16_t(a.seq);
            p.user_data = spx_uint32_t(a.at);
            jitter_buffer_put(jb, &p);
        }
        if (running && now >= nextTurn) {
            nextTurn += kFrameMs;
            JitterBufferPacket out{};
            char storage[8];
            out.data = storage;
            out.len = sizeof storage;
            spx_int32_t offset = 0;
            const int got = jitter_buffer_get(jb, &out, 160, &offset);
            if (got == JITTER_BUFFER_OK) {
                ++played;
                waits.push_back(now - Millis(out.user_data));
            } else if (got == JITTER_BUFFER_MISSING && played > 0) {
                ++concealed;
            }
            jitter_buffer_tick(jb);
            if (--turnsLeft == 0)
                running = false;
        }
    }
    jitter_buffer_destroy(jb);
    const int missing = trace.total - played;
    Result r{100.0 * missing / trace.total, 100.0 * std::max(0, missing - trace.lost) / trace.total,
             percentile(waits, 0.5), percentile(waits, 0.95), {}};
    (void)concealed;
    return r;
}
#endif

// ---- CPU per frame of the voice path, the buffer against the cushion, in one run ----

class Discard final : public quokka::PcmSink {
public:
    bool write(std::span<const std::int16_t> samples) override
    {
        sink_ += samples.size();
        return true;
    }
    std::uint64_t underflows() const override { return 0; }
    void stop() override {}
    std::size_t sink_ = 0;
};

class NoEvents final : public quokka::ReceiveEvents {
public:
    void audioOutputFailed(const QString&) override {}
    void newTalker(const QString&) override {}
    void transmissionEnded(const quokka::TransmissionEnd&) override {}
    void pingReceived() override {}
    void refused(int) override {}
};

double threadCpuUs() { return quokka::bench::threadCpuSeconds() * 1e6; }

std::array<char, 350> datagramOf(int seq)
{
    std::array<char, 350> d{};
    std::memcpy(d.data(), "DPCM", 4);
    std::memcpy(d.data() + 4, "  EA1ABC", 8);
    d[25] = char(seq & 0xff);
    d[26] = char(seq >> 8);
    d[28] = 1;
    d[29] = 7;
    for (int i = 0; i < 160; ++i) {
        const auto v = std::uint16_t(std::int16_t((seq * 31 + i * 97) % 20000 - 10000));
        d[std::size_t(30 + 2 * i)] = char(v & 0xff);
        d[std::size_t(31 + 2 * i)] = char(v >> 8);
    }
    return d;
}

// The cushioned path as it was: decode, write in arrival order, meter.
struct CushionPath {
    Discard& sink;
    quokka::LevelMeter& meter;
    std::array<std::int16_t, 160> samples{};
    bool due = true;
    void handle(const quokka::InboundDatagram& in)
    {
        const auto* bytes = reinterpret_cast<const unsigned char*>(in.audio.data());
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = std::int16_t(std::uint16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8)));
        if (due) {
            static constexpr std::array<std::int16_t, 480> silence{};
            sink.write(silence);
            due = false;
        }
        sink.write(samples);
        meter.setFrom(samples);
    }
};

void cpuPerFrame(double* buffered, double* cushioned)
{
    constexpr int kCpuFrames = 200000;
    std::vector<std::array<char, 350>> datagrams;
    for (int k = 0; k < 1000; ++k)
        datagrams.push_back(datagramOf(k));
    quokka::ActivityState activity;
    quokka::LevelMeter meter;
    std::atomic<bool> muted{false};
    NoEvents events;
    Discard sink;
    double best[2] = {1e18, 1e18};
    for (int round = 0; round < 5; ++round) {
        {
            quokka::RxVoice voice({activity, meter, muted, events, {}, [] { return QStringLiteral("TEST"); }, false, 20, {}}, sink);
            voice.begin();
            Millis now = 1000;
            const double start = threadCpuUs();
            for (int k = 0; k < kCpuFrames; ++k) {
                auto d = datagrams[std::size_t(k % 1000)];
                d[25] = char(k & 0xff);
                d[26] = char((k >> 8) & 0xff);
                voice.handle(quokka::Datagrams::classify(std::span<const char>(d.data(), d.size())), now);
                now += 20;
                while (voice.nextTurnAt() && *voice.nextTurnAt() <= now)
                    voice.playTurn(now);
            }
            best[0] = std::min(best[0], (threadCpuUs() - start) / kCpuFrames);
        }
        {
            CushionPath path{sink, meter};
            const double start = threadCpuUs();
            for (int k = 0; k < kCpuFrames; ++k) {
                const auto& d = datagrams[std::size_t(k % 1000)];
                const auto in = quokka::Datagrams::classify(std::span<const char>(d.data(), d.size()));
                activity.RX();
                path.handle(in);
            }
            best[1] = std::min(best[1], (threadCpuUs() - start) / kCpuFrames);
        }
    }
    *buffered = best[0];
    *cushioned = best[1];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::printf("| link | lost on the link | player | concealed | late-dropped | added delay p50 | p95 | note |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    for (const QString& name : quokka::testnet::LinkImpairment::profileNames()) {
        const auto link = *quokka::testnet::LinkImpairment::profile(name);
        const Trace trace = traceOf(link.fromMaster, 12345);
        const double lost = 100.0 * trace.lost / trace.total;
        Millis oracleDelay = 0;
        std::vector<std::pair<const char*, Result>> rows = {
            {"(a) client", client(trace)},
            {"(b) fixed 60 ms cushion", cushion(trace)},
            {"(c) oracle", oracle(trace, &oracleDelay)},
        };
#ifdef QUOKKA_BENCH_SPEEXDSP
        rows.emplace_back("(d) speexdsp", speex(trace));
#endif
        rows[2].second.note = QStringLiteral("fixed %1 ms").arg(oracleDelay);
        for (const auto& [player, r] : rows)
            std::printf("| %s | %.2f %% | %s | %.2f %% | %.2f %% | %.0f ms | %.0f ms | %s |\n", qPrintable(name), lost, player,
                        r.concealedPct, r.latePct, r.p50, r.p95, qPrintable(r.note));
    }
    double buffered = 0, cushioned = 0;
    cpuPerFrame(&buffered, &cushioned);
    std::printf("\n| voice path, per frame, no device | CPU |\n|---|---|\n");
    std::printf("| jitter buffer (arrival, turn, concealment ready) | %.3f µs |\n", buffered);
    std::printf("| fixed cushion, arrival order | %.3f µs |\n", cushioned);
    std::printf("| ratio | %.2f |\n", buffered / cushioned);
    return 0;
}
