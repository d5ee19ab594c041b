// SPDX-License-Identifier: GPL-3.0-or-later
// Test runs alone: playout keeps a 20 ms schedule, and a neighbour's load can hold its thread past
// what the buffer waits for.
// Received voice through impaired links of the local network: what the speaker gets, turn by turn.
#include "audio/EndBeep.h"
#include "audio/PaStream.h"
#include "link/ClientLink.h"

#include <QtEndian>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

using namespace quokka;
using namespace quokka::test;
using namespace quokka::testnet;
using namespace std::chrono_literals;

namespace {

using Samples = std::vector<std::int16_t>;
constexpr int kFrame = 160;
constexpr int kSeam = 32; // the start of a frame after a loss is blended into the loss's stand-in

// The sound output the client opens, with a copy of everything written to it kept for the test.
class WatchedOutput final : public PcmSink {
public:
    struct Log {
        std::mutex mutex;
        Samples written;
        Samples copy()
        {
            std::lock_guard lock(mutex);
            return written;
        }
    };
    WatchedOutput(std::unique_ptr<quokka::PaStream> device, Log& log) : device_(std::move(device)), log_(log) {}
    bool write(std::span<const std::int16_t> samples) override
    {
        {
            std::lock_guard lock(log_.mutex);
            log_.written.insert(log_.written.end(), samples.begin(), samples.end());
        }
        return device_->write(samples);
    }
    std::uint64_t underflows() const override { return device_->underflows(); }
    void stop() override { device_->stop(); }
    void discard() override { device_->discard(); }

private:
    std::unique_ptr<quokka::PaStream> device_;
    Log& log_;
};

// Frame k of the test's talker: a ramp of its own, loud enough never to count as a quiet frame.
Samples voiceOf(int k)
{
    Samples s(kFrame);
    for (int i = 0; i < kFrame; ++i)
        s[std::size_t(i)] = std::int16_t(((k + 1) * 1009 + i * 37) % 16000 - 8000);
    return s;
}

QByteArray datagram(quint8 session, quint8 type, quint16 counter, const Samples& samples)
{
    DpcmFrame f;
    f.call = "EA1JIT";
    f.room = "TEST";
    f.type = type;
    f.session = session;
    f.sequence = counter;
    f.pcm = QByteArray(kFrame * 2, '\0');
    for (int i = 0; i < kFrame && std::size_t(i) < samples.size(); ++i)
        qToLittleEndian(samples[std::size_t(i)], f.pcm.data() + 2 * i);
    return Wire::dpcm(f);
}

// One talker's transmission of `frames` voice frames and its end, paced at 20 ms; `skip` are never sent.
void talk(ClientLink& c, quint8 session, int frames, const std::set<int>& skip = {}, int firstFrame = 0)
{
    const auto start = std::chrono::steady_clock::now();
    for (int k = firstFrame; k < frames; ++k) {
        std::this_thread::sleep_until(start + 20ms * (k - firstFrame));
        if (!skip.count(k))
            c.inject(datagram(session, DpcmFrame::kVoice, quint16(k), voiceOf(k)));
    }
    std::this_thread::sleep_until(start + 20ms * (frames - firstFrame));
    c.inject(datagram(session, DpcmFrame::kEnd, quint16(frames), {}));
}

// What each 20 ms turn of the output held, from the start of the output: a voice frame's number,
// the beep's start, or something else (the lead, a stand-in, silence).
constexpr int kBeep = -1;
constexpr int kOther = -2;

std::vector<int> turnsOf(const Samples& played, int frames)
{
    const auto beep = EndBeep::samples();
    std::vector<int> turns;
    for (std::size_t at = 0; at + kFrame <= played.size(); at += kFrame) {
        const auto* block = played.data() + at;
        int what = kOther;
        if (std::equal(beep.begin(), beep.begin() + kFrame, block)) {
            what = kBeep;
        } else {
            for (int k = 0; k < frames; ++k) {
                const Samples v = voiceOf(k);
                if (std::equal(v.begin() + kSeam, v.end(), block + kSeam)) {
                    what = k;
                    break;
                }
            }
        }
        turns.push_back(what);
        if (what == kBeep)
            at += std::size_t(EndBeep::kSamples) - kFrame;
    }
    return turns;
}

struct Played {
    std::vector<std::pair<int, int>> voice; // (frame, turn), in playing order
    int beepTurn = -1;
};

Played voiceIn(const std::vector<int>& turns)
{
    Played p;
    for (int t = 0; t < int(turns.size()); ++t) {
        if (turns[std::size_t(t)] >= 0)
            p.voice.emplace_back(turns[std::size_t(t)], t);
        else if (turns[std::size_t(t)] == kBeep && p.beepTurn < 0)
            p.beepTurn = t;
    }
    return p;
}

struct Listener {
    ClientLink c;
    WatchedOutput::Log log;
    QSignalSpy ended{&c.link, &LinkController::transmissionEnded};

    explicit Listener(bool steady, LinkTimings timings = quickTimings()) : c(timings)
    {
        ReceiveWorker::Options options = c.link.receiveOptions();
        options.beep = true;
        options.openOutput = [this](QString* error) -> std::unique_ptr<PcmSink> {
            auto device = quokka::PaStream::openOutput(std::nullopt, error);
            if (!device)
                return nullptr;
            return std::make_unique<WatchedOutput>(std::move(device), log);
        };
        if (steady) {
            // A start delay no test's jitter reaches and no adaptation: every turn lands where
            // the sequence puts it.
            options.jitter.delay.initialMs = 250;
            options.jitter.slackMs = 10000;
        }
        c.link.setReceiveOptions(options);
    }

    // Waits for the beep and the end frame's silence after it.
    bool waitPlayedOut(int timeoutMs = 10000)
    {
        return waitFor([&] {
            const Samples s = log.copy();
            const auto beep = EndBeep::samples();
            const auto at = std::search(s.begin(), s.end(), beep.begin(), beep.end());
            return at != s.end() && s.end() - at >= EndBeep::kSamples + kFrame;
        }, timeoutMs);
    }
};

} // namespace

// A talker of 40 frames through each link: whatever the link does, the speaker gets the frames in
// their order, each once, a missing one's turn filled in its place and the beep right after the
// last turn. With `steady` playback (no adaptation) every turn lands exactly where its number says.
TEST(JitterPlayout, EachLinkPlaysInOrderWithLossesFilledInPlace)
{
    constexpr int kFrames = 40;
    const auto only = [](ImpairmentSettings s) { return LinkImpairment{s, s, 7}; };
    ImpairmentSettings duplicated;
    duplicated.duplicate = 1.0;
    ImpairmentSettings reordered;
    reordered.reorder = 0.2;
    reordered.reorderDelay = 30ms;
    const struct {
        const char* what;
        LinkImpairment link;
        std::set<int> skip;
        bool steady;      // turns exactly where the sequence puts them
        bool allPlayed;
    } cases[] = {
        {"lan", *LinkImpairment::profile("lan"), {}, true, true},
        {"a frame lost", *LinkImpairment::profile("lan"), {10}, true, false},
        {"every datagram twice", only(duplicated), {}, true, true},
        {"a fifth overtaken", only(reordered), {}, true, true},
        {"dsl", *LinkImpairment::profile("dsl"), {}, false, false},
        {"mobile", *LinkImpairment::profile("mobile"), {}, false, false},
        {"bad-wifi", *LinkImpairment::profile("bad-wifi"), {}, false, false},
    };
    // The tests' 600 ms PING time-out is shorter than a Pareto spike of the lossy profiles: the
    // link would be taken for lost in the middle of the transmission.
    LinkTimings patient = quickTimings();
    patient.pingTimeout = 5s;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Listener l(k.steady, k.steady ? quickTimings() : patient);
        ASSERT_TRUE(l.c.connectAndJoin());
        l.c.master().setImpairment(k.link);
        talk(l.c, 42, kFrames, k.skip);
        ASSERT_TRUE(waitFor([&] { return l.ended.size() >= 1; }, 10000));
        // A lossy link may take the end frame itself (which frames it takes depends on how many
        // PINGs went before): the transmission is then given up on and logged without a beep.
        const bool lossy = !k.steady;
        const bool beeped = lossy ? l.waitPlayedOut(1500) : l.waitPlayedOut();
        ASSERT_TRUE(beeped || lossy);
        drain(l.c);
        EXPECT_EQ(l.ended.size(), 1) << "logged once";

        const std::vector<int> turns = turnsOf(l.log.copy(), kFrames);
        const Played p = voiceIn(turns);
        ASSERT_FALSE(p.voice.empty());
        for (std::size_t i = 1; i < p.voice.size(); ++i) {
            const auto [before, beforeTurn] = p.voice[i - 1];
            const auto [frame, turn] = p.voice[i];
            EXPECT_GT(frame, before) << "in order, each once";
            // Missing frames keep their turns: the frames around them never move closer.
            if (k.steady)
                EXPECT_EQ(turn - beforeTurn, frame - before) << "frames " << before << " and " << frame;
            else
                EXPECT_GE(turn - beforeTurn, frame - before) << "frames " << before << " and " << frame;
        }
        if (!beeped) {
            l.c.link.disconnectFromMaster();
            continue;
        }
        const auto [lastFrame, lastTurn] = p.voice.back();
        ASSERT_GT(p.beepTurn, lastTurn);
        if (k.steady)
            EXPECT_EQ(p.beepTurn - lastTurn, kFrames - lastFrame) << "the beep follows the last turn directly";
        else
            EXPECT_GE(p.beepTurn - lastTurn, kFrames - lastFrame);
        if (k.allPlayed) {
            EXPECT_EQ(int(p.voice.size()), kFrames);
            EXPECT_EQ(p.beepTurn, p.voice.front().second + kFrames) << "back to back, then the beep";
        }
        for (const int lost : k.skip) {
            const int turn = p.voice.front().second + lost - p.voice.front().first;
            EXPECT_EQ(turns[std::size_t(turn)], kOther) << "frame " << lost << "'s turn is filled";
            const Samples all = l.log.copy();
            const auto* filled = all.data() + std::size_t(turn) * kFrame;
            EXPECT_TRUE(std::any_of(filled, filled + kFrame, [](std::int16_t s) { return s != 0; }))
                << "with the voice before it, not silence";
        }
        l.c.link.disconnectFromMaster();
    }
}

// The link holds everything for 0.7 s from the middle of a transmission to past its end: the
// buffer gives the transmission up meanwhile, and the late end frame still logs it, once.
TEST(JitterPlayout, TransmissionEndingInAStallIsLoggedOnce)
{
    LinkTimings patient = quickTimings();
    patient.pingTimeout = 3s; // the stall must not look like a lost link
    Listener l(false, patient);
    ASSERT_TRUE(l.c.connectAndJoin());
    ImpairmentSettings stall;
    stall.stall = 700ms;
    stall.stallEvery = 2000ms; // everything handed over from 2 s on is held until 2.7 s
    const auto impaired = std::chrono::steady_clock::now();
    l.c.master().setImpairment({stall, stall, 1});
    const auto start = impaired + 1500ms;
    std::thread([&] {
        for (int k = 0; k < 20; ++k) {
            std::this_thread::sleep_until(start + 20ms * k);
            l.c.inject(datagram(9, DpcmFrame::kVoice, quint16(k), voiceOf(k)));
        }
        std::this_thread::sleep_until(start + 540ms);
        for (int k = 20; k < 30; ++k)
            l.c.inject(datagram(9, DpcmFrame::kVoice, quint16(k), voiceOf(k)));
        l.c.inject(datagram(9, DpcmFrame::kEnd, 30, {}));
    }).join();
    ASSERT_TRUE(waitFor([&] { return l.ended.size() >= 1; }, 10000));
    ASSERT_TRUE(l.waitPlayedOut()) << "the end is marked by the beep";
    drain(l.c);
    EXPECT_EQ(l.ended.size(), 1);
    const Played p = voiceIn(turnsOf(l.log.copy(), 30));
    ASSERT_FALSE(p.voice.empty());
    for (std::size_t i = 1; i < p.voice.size(); ++i)
        EXPECT_GT(p.voice[i].first, p.voice[i - 1].first);
    l.c.link.disconnectFromMaster();
}

// The end frame never comes: the buffer gives the transmission up after half a second of nothing
// and it is logged once, with its talker and its length, without a beep; when another talker
// starts, before it is given up on or after, the first is logged before the second is announced.
// When the operator disconnects before it is given up on, it is logged as the session ends.
TEST(JitterPlayout, ATransmissionWhoseEndFrameIsLostIsStillLoggedOnce)
{
    enum class Then { Nothing, AnotherTalker, Disconnect };
    const struct {
        const char* what;
        Then then;
        std::chrono::milliseconds after; // after the last frame
    } cases[] = {{"nothing follows", Then::Nothing, 0ms},
                 {"another talker after it was given up on", Then::AnotherTalker, 700ms},
                 {"another talker before it was given up on", Then::AnotherTalker, 100ms},
                 {"the operator disconnects before it was given up on", Then::Disconnect, 100ms}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const bool anotherFollows = k.then == Then::AnotherTalker;
        Listener l(false);
        QSignalSpy talkers{&l.c.link, &LinkController::newTalker};
        ASSERT_TRUE(l.c.connectAndJoin());
        const auto start = std::chrono::steady_clock::now();
        std::thread([&] {
            for (int k = 0; k < 25; ++k) {
                std::this_thread::sleep_until(start + 20ms * k);
                l.c.inject(datagram(5, DpcmFrame::kVoice, quint16(k), voiceOf(k)));
            }
            if (anotherFollows) {
                std::this_thread::sleep_until(start + 20ms * 24 + k.after);
                talk(l.c, 6, 10);
            }
        }).join();
        if (k.then == Then::Disconnect) {
            std::this_thread::sleep_until(start + 20ms * 24 + k.after);
            l.c.link.disconnectFromMaster();
        }
        ASSERT_TRUE(waitFor([&] { return l.ended.size() >= (anotherFollows ? 2 : 1); }, 10000));
        if (k.then == Then::Disconnect)
            processEventsFor(1000); // a second report, of the give-up, would come within it
        else
            drain(l.c);
        ASSERT_EQ(l.ended.size(), anotherFollows ? 2 : 1) << "logged once";
        const auto end = l.ended.at(0).at(0).value<TransmissionEnd>();
        EXPECT_EQ(end.call, QStringLiteral("EA1JIT"));
        EXPECT_NEAR(double(end.elapsedMs), 500.0, 150.0) << "its 25 frames, not the wait for more";
        if (anotherFollows) {
            ASSERT_EQ(talkers.size(), 2);
            EXPECT_EQ(l.ended.at(1).at(0).value<TransmissionEnd>().call, QStringLiteral("EA1JIT"));
        } else {
            const auto beep = EndBeep::samples();
            const Samples s = l.log.copy();
            EXPECT_EQ(std::search(s.begin(), s.end(), beep.begin(), beep.end()), s.end()) << "no beep without an end";
        }
        l.c.link.disconnectFromMaster();
    }
}
