// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/EndBeep.h"
#include "audio/PcmSink.h"
#include "audio/SpeechLike.h"
#include "config/Settings.h"
#include "link/ClientLink.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>
#include <mutex>
#include <set>

using namespace quokka;
using namespace quokka::test;
using namespace quokka::testnet;
using namespace std::chrono_literals;

namespace {

using Samples = std::vector<std::int16_t>;

constexpr std::size_t kLead = 160; // 20 ms of silence ahead of each transmission's first turn

// Builds a datagram whose length follows the payload: 320 bytes of sound make 350, and 319 make
// the 349-byte frame that one test below needs. Tests that don't care about order leave the
// counter at 0.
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

// The reverse of pcmOf(). Bytes are taken in pairs, so an odd one at the end is dropped.
Samples samplesOf(const QByteArray& pcm)
{
    Samples out(std::size_t(pcm.size() / 2));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = qFromLittleEndian<std::int16_t>(pcm.constData() + 2 * i);
    return out;
}

// A ramp in steps of 97 that starts at a different height for each start value, so frames can be
// told apart when played sound is compared. tone(3) runs from -9997 to 5426, and for small starts
// like those used here it doesn't wrap.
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


// An 8 kHz mono 16-bit RIFF WAV file, for a bot's voice.
void writeWav(const QString& path, const Samples& samples)
{
    // The four dots hold the place of the RIFF size, which is filled in once the whole length is
    // known.
    QByteArray bytes("RIFF....WAVEfmt ");
    const auto u32 = [&bytes](quint32 v) { bytes.append(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&bytes](quint16 v) { bytes.append(reinterpret_cast<const char*>(&v), 2); };
    // The byte rate of 16000 is 8000 samples of two bytes, and the 2 after it is the size of one
    // mono sample. The three figures have to change together.
    u32(16), u16(1), u16(1), u32(8000), u32(16000), u16(2), u16(16);
    bytes.append("data");
    u32(quint32(samples.size() * 2));
    bytes.append(pcmOf(samples));
    // The size field counts what follows its own end, hence the 8 bytes less. With n samples the
    // file has 44 + 2n bytes and the field reads 36 + 2n.
    qToLittleEndian(quint32(bytes.size() - 8), bytes.data() + 4);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Mean power against full scale, in decibels: samples of 16384 throughout give about -6, and a
// doubling of amplitude adds 6. The energy is held at 1 or more because the logarithm of zero has
// no finite value. The span must not be empty, as the sum is divided by its length.
double levelDbfs(std::span<const std::int16_t> samples)
{
    double energy = 0;
    for (const std::int16_t s : samples)
        energy += double(s) * s;
    return 10 * std::log10(std::max(energy, 1.0) / double(samples.size()) / (32768.0 * 32768.0));
}

// Voice that arrives on time plays sample for sample, whatever the link showed before.
ReceiveWorker::Options steadyPlayback(ReceiveWorker::Options options)
{
    options.jitter.delay.initialMs = 200;
    options.jitter.slackMs = 10000;
    return options;
}

// The counters are atomic so that the hooks can run on another thread while a test polls them.
// They count different things: payloads goes up when a frame is handed over for recording,
// scannerHolds when the voicePayload hook is called.
struct Recorded {
    std::atomic<int> payloads{0};
    std::atomic<int> scannerHolds{0};
};

// The hooks keep references to r and to the flag, so both must outlive the last call. The tests
// that install them disconnect the link before their locals go out of scope. Without a flag, the
// transmitting hook is left as ReceiveHooks sets it up.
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
    // With its own first talk an hour away, the bot speaks during the test only when botTalk()
    // asks it to.
    config.bots.push_back({.call = "EA1BOT", .dmrId = 2140001, .room = "TEST", .firstTalk = 1h, .toneHz = 697.0});
    ClientLink c(config);
    Recorded recorded;
    c.link.setReceiveOptions(steadyPlayback(c.link.receiveOptions()));
    c.link.setReceiveHooks(hooksFor(recorded));
    QSignalSpy talker(&c.link, &LinkController::newTalker);
    QSignalSpy ended(&c.link, &LinkController::transmissionEnded);
    ASSERT_TRUE(c.connectAndJoin());
    // The login is checked first because the station is dereferenced right after it, and && stops
    // before that while the bot isn't logged in yet.
    ASSERT_TRUE(waitFor([&] { return c.net.botLoggedIn(0) && c.master().station("EA1BOT")->room == "TEST"; }));
    const quint16 botPort = c.master().station("EA1BOT")->port;

    ASSERT_TRUE(c.net.botTalk(0, 700ms));
    ASSERT_TRUE(waitFor([&] { return ended.size() == 1; }));

    // The expected sound is put together from the bot's datagrams as the master received them, not
    // from the tone's formula. This way the comparison covers what the receiver did with them and
    // nothing else. The end frame's payload is included, since it gets a turn as well.
    Samples expected = silence(kLead);
    int frames = 0;
    for (const auto& d : c.master().received().all()) {
        if (d.senderPort == botPort && d.startsWith("DPCM")) {
            const Samples s = samplesOf(Wire::parseDpcm(d.data)->pcm);
            expected.insert(expected.end(), s.begin(), s.end());
            ++frames;
        }
    }
    // 700 ms at 20 ms a frame is about 35 frames; asking for 30 leaves room for timing at the
    // edges while ruling out a comparison of next to nothing.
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

// Runs the same quiet voice with levelling on and off, two transmissions each time. The first
// shows how far the voice is raised once settled, the second whether the gain carries over, and
// the beep between them serves both as a landmark and as the proof that it isn't levelled.
TEST(ReceiveAudio, AQuietStationIsLevelledButNotTheEndBeep)
{
    // A station 14 dB under the leveller's target, with a faint hiss between its words.
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("quiet.wav"));
    writeWav(wav, SpeechLike::make(4, -34, 21, -70).samples);
    for (const bool levelling : {true, false}) {
        SCOPED_TRACE(levelling ? "levelling on" : "levelling off");
        TestNetworkConfig config = TestNetworkConfig::onBlock(blockForThisTest());
        config.bots.push_back({.call = "EA1BOT", .dmrId = 2140001, .room = "TEST", .firstTalk = 1h, .wavFile = wav});
        ClientLink c(config);
        // The switch and the beep as a Save hands them to the link.
        Settings settings;
        settings.rxLevelling = levelling;
        settings.beep = true;
        c.link.applySettings(settings);
        // The Settings passed just above are otherwise at their defaults, so the identity and the
        // master's address are given after them and have the last word.
        c.link.setIdentity({"NOCALL", "1234", "Hola", 2140258});
        c.link.setMaster(c.master().address().toString());
        Recorded recorded;
        // The options are read back after applySettings(), so they carry the levelling and beep
        // choices. Options fetched earlier would put the old choices back when they are set below.
        ReceiveWorker::Options options = steadyPlayback(c.link.receiveOptions());
        options.jitter.quietLevel = -1; // the pauses are not skipped: every frame sent is played
        c.link.setReceiveOptions(options);
        c.link.setReceiveHooks(hooksFor(recorded));
        QSignalSpy ended(&c.link, &LinkController::transmissionEnded);
        ASSERT_TRUE(c.connectAndJoin());
        ASSERT_TRUE(waitFor([&] { return c.net.botLoggedIn(0) && c.master().station("EA1BOT")->room == "TEST"; }));
        const quint16 botPort = c.master().station("EA1BOT")->port;

        ASSERT_TRUE(c.net.botTalk(0, 4s));
        ASSERT_TRUE(waitFor([&] { return ended.size() == 1; }, 10000));
        std::vector<Samples> sent;
        for (const auto& d : c.master().received().all()) {
            if (d.senderPort == botPort && d.startsWith("DPCM"))
                sent.push_back(samplesOf(Wire::parseDpcm(d.data)->pcm));
        }
        // Four seconds make about 200 frames. At least 150 are needed because the comparisons
        // below skip the first 50.
        ASSERT_GE(sent.size(), 150u);
        EXPECT_TRUE(waitFor([&] { return recorded.payloads.load() == int(sent.size()); })) << "the end frame's turn came";

        // The same station again: it starts at the gain its last transmission ended on, so its
        // first words are already raised (learnt afresh, they would still be on their way up).
        const std::size_t datagramsBefore = c.master().received().all().size();
        ASSERT_TRUE(c.net.botTalk(0, 2s));
        ASSERT_TRUE(waitFor([&] { return ended.size() == 2; }, 10000));
        std::vector<Samples> sentAgain;
        const auto all = c.master().received().all();
        // Counting from the earlier size keeps the first transmission's datagrams, which come from
        // the same port, out of the second's.
        for (std::size_t i = datagramsBefore; i < all.size(); ++i) {
            if (all[i].senderPort == botPort && all[i].startsWith("DPCM"))
                sentAgain.push_back(samplesOf(Wire::parseDpcm(all[i].data)->pcm));
        }
        ASSERT_GE(sentAgain.size(), 50u);
        EXPECT_TRUE(waitFor([&] { return recorded.payloads.load() == int(sent.size() + sentAgain.size()); }));
        c.link.disconnectFromMaster();
        const Samples playedAgain = c.audio.played();
        // The first transmission ends with its beep and silence; the second opens with the lead.
        const Samples tail = concat({beep(), silence(160)});
        // The search finds the first place where the unaltered beep is followed by a frame of
        // silence, which is where the first transmission ends. A beep with changed samples would
        // not be found at all.
        const auto firstEnd = std::search(playedAgain.begin(), playedAgain.end(), tail.begin(), tail.end());
        ASSERT_NE(firstEnd, playedAgain.end()) << "the end beep keeps its own level";
        const std::size_t firstPlayed = std::size_t(firstEnd - playedAgain.begin()) + tail.size();
        // Makes sure the lead and 25 frames of the second transmission are there, 160 + 4000
        // samples, before a span is cut from them.
        ASSERT_GT(playedAgain.size(), firstPlayed + kLead + 25 * 160);
        Samples sentOpening;
        for (std::size_t f = 0; f < 25; ++f)
            sentOpening.insert(sentOpening.end(), sentAgain[f].begin(), sentAgain[f].end());
        // Both levels cover the same 25 frames, as played and as sent, so their difference is the
        // gain in decibels during the first half second.
        const double openingRaisedDb =
            levelDbfs(std::span(playedAgain).subspan(firstPlayed + kLead, 25 * 160)) - levelDbfs(sentOpening);
        // The station needs 14 dB. Being more than 10 dB up within the first half second is what a
        // remembered gain gives; with levelling off, the difference has to stay around zero.
        if (levelling) {
            EXPECT_GT(openingRaisedDb, 10.0) << "its first half second is raised like the rest";
        } else {
            EXPECT_NEAR(openingRaisedDb, 0.0, 0.5);
        }
        const Samples played(playedAgain.begin(), playedAgain.begin() + long(firstPlayed));

        // Lead, the voice frames, the beep, the end frame's silence. A loaded machine may lose a
        // frame or two to lateness, so the voice is compared by its power, not sample by sample.
        ASSERT_GT(played.size(), kLead + 150 * 160 + tail.size());
        // Looks at the very end of the first transmission's sound, so nothing may come after its
        // beep and closing silence.
        EXPECT_TRUE(std::equal(tail.begin(), tail.end(), played.end() - long(tail.size())))
            << "the end beep keeps its own level";
        // What lies between the lead and the tail is voice alone. Leaving the beep in would
        // distort the level measured below.
        const std::span<const std::int16_t> voice(played.data() + kLead, played.size() - kLead - tail.size());
        Samples sentVoice;
        // The last datagram is the end frame. It plays as the silence already cut off with the
        // tail, so it is left out here to keep both sides alike.
        for (std::size_t f = 0; f + 1 < sent.size(); ++f)
            sentVoice.insert(sentVoice.end(), sent[f].begin(), sent[f].end());
        // From the second second on, where the leveller has settled.
        const double raisedDb = levelDbfs(voice.subspan(50 * 160)) - levelDbfs(std::span(sentVoice).subspan(50 * 160));
        // Counts the played frames that equal some sent frame exactly. A set makes this
        // independent of position, so a lost frame doesn't throw off the ones after it.
        std::set<Samples> sentFrames(sent.begin(), sent.end());
        std::size_t asSent = 0;
        for (std::size_t at = 0; at + 160 <= voice.size(); at += 160)
            asSent += sentFrames.count(Samples(voice.begin() + long(at), voice.begin() + long(at + 160)));
        // With the gain at work few frames can match what was sent, and up to a quarter is
        // allowed. With levelling off nine in ten must match, which leaves room for frames lost to
        // lateness.
        if (levelling) {
            EXPECT_GT(raisedDb, 8.0) << "raised toward the target";
            EXPECT_LT(raisedDb, 16.0) << "not beyond it";
            EXPECT_LT(asSent, voice.size() / 160 / 4);
        } else {
            EXPECT_NEAR(raisedDb, 0.0, 0.5);
            EXPECT_GE(asSent, voice.size() / 160 * 9 / 10) << "switched off, frames play as they came";
            // A sample-for-sample comparison needs the frames to line up, so it is made only when
            // the transmission's own report shows no loss.
            if (ended.at(0).at(0).value<TransmissionEnd>().quality.lossPercent == 0) {
                EXPECT_TRUE(std::equal(voice.begin(), voice.end(), sentVoice.begin(), sentVoice.end()))
                    << "nothing lost: played sample for sample";
            }
        }
    }
}

// Each case gets a fresh link and the same two datagrams, a voice frame and an end frame. Muting
// and the beep change only what reaches the sound output; the hooks, the call and the end of the
// transmission must come out the same in all three.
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
        // The call carries a leading space and a hyphen, and is expected as NOCALL in both places
        // where it is reported.
        c.inject(frame(" NO-CALL", 5, 1, pcmOf(voice), 0));
        c.inject(frame(" NO-CALL", 5, 16, QByteArray(320, '\0'), 1));
        drain(c);
        Samples expected;
        // When muted, nothing at all is expected, not even the lead, so the expected samples stay
        // empty. Otherwise the beep, if switched on, goes between the voice and the end frame's
        // silence.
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

// Separates what a frame does by arriving from what needs its full payload. A frame one byte short
// still announces its talker or ends the transmission, but leaves the activity, the meter, the
// recording and the sound output alone.
TEST(ReceiveAudio, FrameOf349BytesIsHeardOfButNeverPlayed)
{
    ClientLink c;
    Recorded recorded;
    c.link.setReceiveOptions(steadyPlayback(c.link.receiveOptions()));
    c.link.setReceiveHooks(hooksFor(recorded));
    QSignalSpy talker(&c.link, &LinkController::newTalker);
    QSignalSpy ended(&c.link, &LinkController::transmissionEnded);
    ASSERT_TRUE(c.connectAndJoin());

    // 319 bytes of sound after the 30-byte header make 349.
    c.inject(frame("EA1ABC", 7, 1, pcmOf(tone(1)).left(319), 0));
    drain(c);
    EXPECT_EQ(talker.size(), 1);
    EXPECT_EQ(recorded.scannerHolds.load(), 0);
    EXPECT_EQ(c.meter.value(), 0);
    // step() gives a value when there is a change to show. Had the short frame counted as
    // reception, it would be seen here.
    EXPECT_FALSE(c.activity.step(steadyNowMs())) << "the receive clock was stamped";

    // Whole frames, for contrast: stamped, metered, played.
    c.inject(frame("EA1ABC", 7, 1, pcmOf(Samples(160, 32767)), 1));
    drain(c);
    const auto change = c.activity.step(steadyNowMs());
    ASSERT_TRUE(change);
    EXPECT_EQ(change->status, ActivityStatus::Receiving);
    EXPECT_EQ(change->hisCall, "EA1ABC");
    EXPECT_EQ(c.meter.value(), 327);
    // A whole frame of zeros is a real payload: it takes the meter back to 0 and is played. The
    // 160 zeros at the end of the expected sound come from it, not from the short end frame.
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

// The session ids arrive as 0, 5, 5, 5, 5, 6, 6. Going from the starting 0 to 5 and from 5 to 6
// makes two new talkers, while the first frame's 0 changes nothing. The two frames of type 16 make
// the two ends.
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

// The flag stays set for the whole test, so neither the voice frame nor the end frame may leave a
// trace in the signals, the recording, the activity or the sound output. The output must not get
// the silent lead either.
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
    // The function handed out keeps a pointer to this object, and each stream a reference, so the
    // device must outlive them. A failed opening returns before an entry is added, so played() has
    // exactly one entry for each opening that succeeded, in order.
    ReceiveWorker::OutputOpener opener()
    {
        return [this](QString* error) -> std::unique_ptr<PcmSink> {
            std::lock_guard lock(mutex_);
            if (unplugged_) {
                *error = QStringLiteral("no such device");
                return nullptr;
            }
            played_.emplace_back();
            // The stream is given its entry's index rather than a reference to it, because a later
            // opening can make the vector move its entries. It is built with the mutex held, so
            // its constructor must not lock it.
            return std::make_unique<Stream>(*this, played_.size() - 1);
        };
    }
    void unplug() { setUnplugged(true); }
    void plugIn() { setUnplugged(false); }
    std::vector<Samples> played()
    {
        // Returns a copy made under the lock, so the caller can look at it while a stream is still
        // writing.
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
            // The same mutex guards the flag and the samples: a write falls either wholly before
            // an unplugging or wholly after it, and one that fails leaves nothing behind.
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

    // Guards the two members below against the thread that opens and writes while the test unplugs
    // or reads. It isn't recursive, so code that holds it must not call played(), unplug() or
    // plugIn().
    std::mutex mutex_;
    bool unplugged_ = false;
    std::vector<Samples> played_;
};

} // namespace

// The sound output fails in the middle of a session: the loss is reported once however many
// transmissions come meanwhile, each of them is still announced, ended and recorded, and once the
// device opens again (and takes what it is given) the next transmission is heard on it, lead first.
TEST(ReceiveAudio, AnOutputThatGoesAwayIsReportedOnceAndHeardAgainOnceItOpens)
{
    // The link runs through three stages here: one transmission heard, two while the device is
    // out, one after its return. Counts are checked again at the end, so a report repeated late
    // would still show.
    ClientLink c;
    Recorded recorded;
    PluggableOutput device;
    ReceiveWorker::Options options = c.link.receiveOptions();
    options.openOutput = device.opener();
    // The worker is to try the device again every 50 ms, which keeps the wait for its return
    // short.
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
        // Each talk takes a session id of its own, 10, 11, 12 and 13, since a repeated id would
        // not count as a new talker. The count is raised here already, so the waits below expect 2
        // payloads and 1 end after the first talk, 4 and 2 after the second.
        const auto session = quint8(10 + transmissions++);
        c.inject(frame("EA1ABC", session, 1, pcmOf(voice), 0));
        c.inject(frame("EA1ABC", session, 16, QByteArray(320, '\0'), 1));
        // Each transmission's two turns recorded: its end has been played.
        return waitFor([&] { return recorded.payloads.load() == 2 * transmissions; }) &&
               waitFor([&] { return ended.size() == transmissions; });
    };
    ASSERT_TRUE(talk(tone(1)));

    device.unplug();
    // Two transmissions pass while writes fail, so a loss reported per transmission would be seen
    // as two. Both waits inside talk() must still succeed, as recording doesn't depend on the
    // output.
    ASSERT_TRUE(talk(tone(2)));
    ASSERT_TRUE(talk(tone(3)));
    ASSERT_TRUE(waitFor([&] { return lost.size() == 1; }));
    EXPECT_EQ(back.size(), 0);
    EXPECT_EQ(talker.size(), 3) << "each talker is still announced";

    device.plugIn();
    // The fourth transmission waits for this signal. Sent sooner, it could be taken while there is
    // still no output, and its sound would be missing below.
    ASSERT_TRUE(waitFor([&] { return back.size() == 1; }));
    ASSERT_TRUE(talk(tone(4)));
    c.link.disconnectFromMaster();

    EXPECT_EQ(lost.size(), 1) << "reported once";
    EXPECT_EQ(back.size(), 1);
    EXPECT_EQ(failed.size(), 0) << "a device lost mid-session is not one that never opened";
    const std::vector<Samples> played = device.played();
    ASSERT_EQ(played.size(), 2u) << "opened at the start and once more when it came back";
    // The first opening has just the first transmission. The second and third were taken while the
    // device was out and appear in neither opening, so they aren't kept and played later.
    EXPECT_EQ(played[0], concat({silence(kLead), tone(1), silence(160)}));
    // The reopened device was first tried with a little silence.
    EXPECT_EQ(played[1], concat({silence(640), silence(kLead), tone(4), silence(160)}));
}
