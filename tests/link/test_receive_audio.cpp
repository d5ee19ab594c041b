// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/EndBeep.h"
#include "audio/PcmSink.h"
#include "link/ClientLink.h"

#include <QtEndian>
#include <mutex>

using namespace quokka;
using namespace quokka::test;
using namespace quokka::testnet;
using namespace std::chrono_literals;

namespace {

using Samples = std::vector<std::int16_t>;

constexpr std::size_t kLead = 160; // 20 ms of silence ahead of each transmission's first turn

QByteArray frame(const QString& call, quint8 session, quint8 type, const QByteArray& pcm, quint16 counter = 0)
{
    DpcmFrame f;
    f.call = call;
    f.room = "TEST";
    f.type = type;
    f.session = session;
    f.sequence = counter;
    f.pcm = pcm;
    QByteArray bytes = Wire::dpcm(f);
    // Wire pads a short payload to 320; a short frame here must stay short.
    return bytes.left(30 + pcm.size());
}

QByteArray pcmOf(const Samples& samples)
{
    QByteArray out(int(samples.size() * 2), '\0');
    for (std::size_t i = 0; i < samples.size(); ++i)
        qToLittleEndian(samples[i], out.data() + 2 * i);
    return out;
}

Samples samplesOf(const QByteArray& pcm)
{
    Samples out(std::size_t(pcm.size() / 2));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = qFromLittleEndian<std::int16_t>(pcm.constData() + 2 * i);
    return out;
}

Samples tone(int start)
{
    Samples s(160);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = std::int16_t((start + int(i) * 97) % 20000 - 10000);
    return s;
}

Samples concat(std::initializer_list<Samples> parts)
{
    Samples out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

Samples silence(std::size_t n)
{
    return Samples(n, 0);
}

Samples beep()
{
    const auto b = EndBeep::samples();
    return Samples(b.begin(), b.end());
}


// Voice that arrives on time plays sample for sample, whatever the link showed before.
ReceiveWorker::Options steadyPlayback(ReceiveWorker::Options options)
{
    options.jitter.delay.initialMs = 200;
    options.jitter.slackMs = 10000;
    return options;
}

struct Recorded {
    std::atomic<int> payloads{0};
    std::atomic<int> scannerHolds{0};
};

ReceiveHooks hooksFor(Recorded& r, std::atomic<bool>* transmitting = nullptr)
{
    ReceiveHooks hooks;
    hooks.voicePayload = [&r] { ++r.scannerHolds; };
    hooks.record = [&r](std::span<const char> payload) {
        EXPECT_EQ(payload.size(), 320u);
        ++r.payloads;
    };
    if (transmitting)
        hooks.transmitting = [transmitting] { return transmitting->load(); };
    return hooks;
}

} // namespace

TEST(ReceiveAudio, BotsTransmissionIsPlayedSampleForSample)
{
    TestNetworkConfig config = TestNetworkConfig::onBlock(blockForThisTest());
    config.bots.push_back({.call = "EA1BOT", .dmrId = 2140001, .room = "TEST", .firstTalk = 1h, .toneHz = 697.0});
    ClientLink c(config);
    Recorded recorded;
    c.link.setReceiveOptions(steadyPlayback(c.link.receiveOptions()));
    c.link.setReceiveHooks(hooksFor(recorded));
    QSignalSpy talker(&c.link, &LinkController::newTalker);
    QSignalSpy ended(&c.link, &LinkController::transmissionEnded);
    ASSERT_TRUE(c.connectAndJoin());
    ASSERT_TRUE(waitFor([&] { return c.net.botLoggedIn(0) && c.master().station("EA1BOT")->room == "TEST"; }));
    const quint16 botPort = c.master().station("EA1BOT")->port;

    ASSERT_TRUE(c.net.botTalk(0, 700ms));
    ASSERT_TRUE(waitFor([&] { return ended.size() == 1; }));

    Samples expected = silence(kLead);
    int frames = 0;
    for (const auto& d : c.master().received().all()) {
        if (d.senderPort == botPort && d.startsWith("DPCM")) {
            const Samples s = samplesOf(Wire::parseDpcm(d.data)->pcm);
            expected.insert(expected.end(), s.begin(), s.end());
            ++frames;
        }
    }
    EXPECT_GE(frames, 30);
    EXPECT_TRUE(waitFor([&] { return recorded.payloads.load() == frames; })) << "the end frame's turn came";
    c.link.disconnectFromMaster(); // closes the sound output
    EXPECT_EQ(c.audio.played(), expected);
    ASSERT_EQ(talker.size(), 1);
    EXPECT_EQ(talker.at(0).at(0).toString(), "EA1BOT");
    const auto end = ended.at(0).at(0).value<TransmissionEnd>();
    EXPECT_EQ(end.call, "EA1BOT");
    EXPECT_EQ(end.room, "TEST");
}

TEST(ReceiveAudio, EndFrameLogsAndBeepsUnlessMuted)
{
    const struct {
        const char* what;
        bool beep, muted;
    } cases[] = {
        {"beep on", true, false},
        {"beep on, muted", true, true},
        {"beep off", false, false},
    };
    for (const auto& k : cases) {
        ClientLink c;
        Recorded recorded;
        ReceiveWorker::Options options = c.link.receiveOptions();
        options.beep = k.beep;
        c.link.setReceiveOptions(options);
        c.link.setReceiveHooks(hooksFor(recorded));
        c.link.setMuted(k.muted);
        QSignalSpy ended(&c.link, &LinkController::transmissionEnded);
        ASSERT_TRUE(c.connectAndJoin());

        const Samples voice = tone(3);
        c.inject(frame(" NO-CALL", 5, 1, pcmOf(voice), 0));
        c.inject(frame(" NO-CALL", 5, 16, QByteArray(320, '\0'), 1));
        drain(c);
        Samples expected;
        if (!k.muted)
            expected = k.beep ? concat({silence(kLead), voice, beep(), silence(160)})
                              : concat({silence(kLead), voice, silence(160)});
        // Playback runs on its own clock behind the arrivals; the end frame's turn is recorded last.
        EXPECT_TRUE(waitFor([&] { return recorded.payloads.load() == 2; })) << k.what;
        c.link.disconnectFromMaster();

        ASSERT_EQ(ended.size(), 1) << k.what;
        EXPECT_EQ(ended.at(0).at(0).value<TransmissionEnd>().call, "NOCALL") << k.what;
        EXPECT_EQ(c.activity.hisCall(), "NOCALL");
        EXPECT_EQ(recorded.payloads.load(), 2) << k.what << ": recorded muted or not, end frame included";
        EXPECT_EQ(recorded.scannerHolds.load(), 2) << k.what;
        EXPECT_EQ(c.audio.played(), expected) << k.what;
    }
}

TEST(ReceiveAudio, FrameOf349BytesIsHeardOfButNeverPlayed)
{
    ClientLink c;
    Recorded recorded;
    c.link.setReceiveOptions(steadyPlayback(c.link.receiveOptions()));
    c.link.setReceiveHooks(hooksFor(recorded));
    QSignalSpy talker(&c.link, &LinkController::newTalker);
    QSignalSpy ended(&c.link, &LinkController::transmissionEnded);
    ASSERT_TRUE(c.connectAndJoin());

    c.inject(frame("EA1ABC", 7, 1, pcmOf(tone(1)).left(319), 0));
    drain(c);
    EXPECT_EQ(talker.size(), 1);
    EXPECT_EQ(recorded.scannerHolds.load(), 0);
    EXPECT_EQ(c.meter.value(), 0);
    EXPECT_FALSE(c.activity.step(steadyNowMs())) << "the receive clock was stamped";

    // Whole frames, for contrast: stamped, metered, played.
    c.inject(frame("EA1ABC", 7, 1, pcmOf(Samples(160, 32767)), 1));
    drain(c);
    const auto change = c.activity.step(steadyNowMs());
    ASSERT_TRUE(change);
    EXPECT_EQ(change->status, ActivityStatus::Receiving);
    EXPECT_EQ(change->hisCall, "EA1ABC");
    EXPECT_EQ(c.meter.value(), 327);
    c.inject(frame("EA1ABC", 7, 1, QByteArray(320, '\0'), 2));
    drain(c);
    EXPECT_EQ(c.meter.value(), 0);

    // A short end frame ends the transmission but is not played as silence.
    c.inject(frame("EA1ABC", 7, 16, QByteArray(319, '\0'), 3));
    drain(c);
    EXPECT_EQ(ended.size(), 1);
    EXPECT_TRUE(waitFor([&] { return recorded.payloads.load() == 2; }));
    const Samples expected = concat({silence(kLead), Samples(160, 32767), silence(160)});
    c.link.disconnectFromMaster();
    EXPECT_EQ(c.audio.played(), expected) << "the lead is laid before the first frame that is played";
    EXPECT_EQ(recorded.payloads.load(), 2) << "the short frames are not recorded";
}

TEST(ReceiveAudio, OnlyTheSessionIdMarksANewTalker)
{
    ClientLink c;
    QSignalSpy talker(&c.link, &LinkController::newTalker);
    QSignalSpy ended(&c.link, &LinkController::transmissionEnded);
    ASSERT_TRUE(c.connectAndJoin());
    const QByteArray pcm = pcmOf(tone(9));
    c.inject(frame("EA0ZERO", 0, 1, pcm));  // session id 0 is what the worker starts with
    c.inject(frame("EA1ABC", 5, 1, pcm));
    c.inject(frame("EA1ABC", 5, 1, pcm));
    c.inject(frame("EA2XYZ", 5, 1, pcm));   // another callsign, same session: no new talker
    c.inject(frame("EA1ABC", 5, 16, QByteArray(320, '\0')));
    c.inject(frame("EA1ABC", 6, 1, pcm));   // same station, new session: a new talker
    c.inject(frame("EA1ABC", 6, 16, QByteArray(320, '\0')));
    drain(c);
    ASSERT_EQ(talker.size(), 2);
    EXPECT_EQ(talker.at(0).at(0).toString(), "EA1ABC");
    EXPECT_EQ(talker.at(1).at(0).toString(), "EA1ABC");
    EXPECT_EQ(ended.size(), 2);
    c.link.disconnectFromMaster();
}

TEST(ReceiveAudio, NothingIsTakenWhileTransmitting)
{
    ClientLink c;
    Recorded recorded;
    std::atomic<bool> transmitting{true};
    c.link.setReceiveHooks(hooksFor(recorded, &transmitting));
    QSignalSpy talker(&c.link, &LinkController::newTalker);
    QSignalSpy ended(&c.link, &LinkController::transmissionEnded);
    ASSERT_TRUE(c.connectAndJoin());
    c.inject(frame("EA1ABC", 5, 1, pcmOf(tone(2))));
    c.inject(frame("EA1ABC", 5, 16, QByteArray(320, '\0')));
    drain(c); // and control datagrams are still answered
    EXPECT_EQ(talker.size(), 0);
    EXPECT_EQ(ended.size(), 0);
    EXPECT_EQ(recorded.payloads.load(), 0);
    EXPECT_FALSE(c.activity.step(steadyNowMs()));
    c.link.disconnectFromMaster();
    EXPECT_TRUE(c.audio.played().empty());
}

namespace {

// A sound device that can be pulled out: while it is, writes fail and it does not open. What each
// opening played is kept apart.
class PluggableOutput {
public:
    ReceiveWorker::OutputOpener opener()
    {
        return [this](QString* error) -> std::unique_ptr<PcmSink> {
            std::lock_guard lock(mutex_);
            if (unplugged_) {
                *error = QStringLiteral("no such device");
                return nullptr;
            }
            played_.emplace_back();
            return std::make_unique<Stream>(*this, played_.size() - 1);
        };
    }
    void unplug() { setUnplugged(true); }
    void plugIn() { setUnplugged(false); }
    std::vector<Samples> played()
    {
        std::lock_guard lock(mutex_);
        return played_;
    }

private:
    void setUnplugged(bool unplugged)
    {
        std::lock_guard lock(mutex_);
        unplugged_ = unplugged;
    }

    class Stream final : public PcmSink {
    public:
        Stream(PluggableOutput& device, std::size_t opening) : device_(device), opening_(opening) {}
        bool write(std::span<const std::int16_t> samples) override
        {
            std::lock_guard lock(device_.mutex_);
            if (device_.unplugged_)
                return false;
            Samples& played = device_.played_[opening_];
            played.insert(played.end(), samples.begin(), samples.end());
            return true;
        }
        std::uint64_t underflows() const override { return 0; }
        void stop() override {}

    private:
        PluggableOutput& device_;
        std::size_t opening_;
    };

    std::mutex mutex_;
    bool unplugged_ = false;
    std::vector<Samples> played_;
};

} // namespace

// The sound output fails in the middle of a session: the loss is reported once however many
// transmissions come meanwhile, each of them is still announced, ended and recorded, and once the
// device opens again the next transmission is heard on it, lead first.
TEST(ReceiveAudio, AnOutputThatGoesAwayIsReportedOnceAndHeardAgainOnceItOpens)
{
    ClientLink c;
    Recorded recorded;
    PluggableOutput device;
    ReceiveWorker::Options options = c.link.receiveOptions();
    options.openOutput = device.opener();
    options.reopenEvery = 50ms;
    c.link.setReceiveOptions(options);
    c.link.setReceiveHooks(hooksFor(recorded));
    QSignalSpy talker(&c.link, &LinkController::newTalker);
    QSignalSpy ended(&c.link, &LinkController::transmissionEnded);
    QSignalSpy lost(&c.link, &LinkController::audioOutputLost);
    QSignalSpy back(&c.link, &LinkController::audioOutputBack);
    QSignalSpy failed(&c.link, &LinkController::audioOutputFailed);
    ASSERT_TRUE(c.connectAndJoin());

    int transmissions = 0;
    const auto talk = [&](const Samples& voice) {
        const auto session = quint8(10 + transmissions++);
        c.inject(frame("EA1ABC", session, 1, pcmOf(voice), 0));
        c.inject(frame("EA1ABC", session, 16, QByteArray(320, '\0'), 1));
        // Each transmission's two turns recorded: its end has been played.
        return waitFor([&] { return recorded.payloads.load() == 2 * transmissions; }) &&
               waitFor([&] { return ended.size() == transmissions; });
    };
    ASSERT_TRUE(talk(tone(1)));

    device.unplug();
    ASSERT_TRUE(talk(tone(2)));
    ASSERT_TRUE(talk(tone(3)));
    ASSERT_TRUE(waitFor([&] { return lost.size() == 1; }));
    EXPECT_EQ(back.size(), 0);
    EXPECT_EQ(talker.size(), 3) << "each talker is still announced";

    device.plugIn();
    ASSERT_TRUE(waitFor([&] { return back.size() == 1; }));
    ASSERT_TRUE(talk(tone(4)));
    c.link.disconnectFromMaster();

    EXPECT_EQ(lost.size(), 1) << "reported once";
    EXPECT_EQ(back.size(), 1);
    EXPECT_EQ(failed.size(), 0) << "a device lost mid-session is not one that never opened";
    const std::vector<Samples> played = device.played();
    ASSERT_EQ(played.size(), 2u) << "opened at the start and once more when it came back";
    EXPECT_EQ(played[0], concat({silence(kLead), tone(1), silence(160)}));
    EXPECT_EQ(played[1], concat({silence(kLead), tone(4), silence(160)}));
}
