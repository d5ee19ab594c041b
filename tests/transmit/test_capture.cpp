// SPDX-License-Identifier: GPL-3.0-or-later
// The capture loops against a private PulseAudio (real-time pacing) and a local master that
// records every datagram: push-to-talk from a serial modem line and from the button, the end
// frame after the last voice frame, and WAV playback heard to its end.
#include "transmit/CaptureWorker.h"
#include "audio/LevelMeter.h"
#include "audio/PulseAudioDevice.h"
#include "transmit/PushToTalk.h"
#include "audio/Recorder.h"
#include "audio/SentTransmissions.h"
#include "transmit/SessionCaptureWorker.h"
#include "audio/WavPlayer.h"
#include "config/Settings.h"
#include "link/ActivityTimer.h"
#include "link/LinkSession.h"
#include "support/LocalNetwork.h"
#include "support/QtApp.h"
#include "support/ScriptedSerialLine.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sndfile.h>

using namespace quokka;
using namespace std::chrono_literals;
using Trigger = SessionCaptureWorker::Trigger;

namespace {

class CaptureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!pulse.ok())
            GTEST_SKIP() << pulse.whyNot().toStdString();
        activity.setConnected(true);
        timer.changeStatus(ActivityStatus::Idle); // idle and connected: push-to-talk requests are honoured
        ASSERT_TRUE(activity.pttValid());
    }

    void configure(const QString& rxCtrl)
    {
        Settings settings;
        settings.callsign = QStringLiteral("LU1ABC");
        settings.rxControl = rxCtrl;
        ptt.applySettings(settings);
        ptt.setLookupHooks({{}, [this](const QString& call) { lookups << call; }, {}});
        ptt.setManualCaptureFactory([this](LinkSession& s) {
            return std::make_unique<CaptureWorker>(s, CaptureWorker::Shared{ptt, meter, recorder}, CaptureInput{});
        });
    }

    std::unique_ptr<SessionCaptureWorker> sessionWorker(Trigger trigger, std::shared_ptr<SerialLine> line)
    {
        SessionCaptureWorker::Options options;
        options.trigger = trigger;
        return std::make_unique<SessionCaptureWorker>(
            *session, SessionCaptureWorker::Shared{ptt, activity, meter, recorder, std::move(line)}, options);
    }

    // VOX on the test tone, opening a lost input again within milliseconds.
    static SessionCaptureWorker::Options voxTryingAgainQuickly()
    {
        SessionCaptureWorker::Options options;
        options.trigger = Trigger::Vox;
        options.voxThreshold = 1000;
        options.voxDelay = 10;
        options.retryFirst = 20ms;
        options.retryMost = 80ms;
        return options;
    }

    std::vector<test::SentTransmission> sent()
    {
        return test::sentTransmissions(network.master().received().all(), [](const auto&) { return true; });
    }
    // The `transmission`-th transmission (from 1) has sent at least `frames` voice frames.
    bool waitForVoice(int frames, std::size_t transmission = 1, int ms = 5000)
    {
        return test::waitFor([&] {
            const auto t = sent();
            return t.size() >= transmission && t[transmission - 1].frames() >= frames;
        }, ms);
    }
    bool waitForEnd(std::size_t transmissions, int ms = 5000)
    {
        return test::waitFor([&] {
            const auto t = sent();
            return t.size() >= transmissions && t[transmissions - 1].endSequence.has_value();
        }, ms);
    }

    test::PulseAudioDevice pulse; // before anything opens a stream
    test::LocalNetwork network{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    ActivityState activity;
    LevelMeter meter;
    ActivityTimer timer{activity, meter};
    QStringList lookups; // the stations push-to-talk asked to look up
    Recorder recorder;
    PushToTalk ptt{timer, [] { return QStringLiteral("TEST"); }};
    std::unique_ptr<LinkSession> session = std::make_unique<LinkSession>(
        LinkIdentity{QStringLiteral("LU1ABC"), QStringLiteral("4321"), QStringLiteral("hola"), 258},
        QHostAddress(network.masterAddress()), QStringLiteral("TEST"));
};

// A USB sound adapter the test pulls out and plugs in again: the real PortAudio input while it is
// in; reads and opens fail while it is out.
class UnpluggableInput {
public:
    CaptureInput input()
    {
        return CaptureInput{std::nullopt, [this](QString* error) -> std::unique_ptr<PcmSource> {
            ++opens;
            if (!plugged.load()) {
                *error = QStringLiteral("no such device");
                return nullptr;
            }
            std::unique_ptr<PcmSource> device = CaptureInput{}.open(error);
            return device ? std::make_unique<Source>(std::move(device), plugged) : nullptr;
        }};
    }

    std::atomic<bool> plugged{true};
    std::atomic<int> opens{0};

private:
    class Source final : public PcmSource {
    public:
        Source(std::unique_ptr<PcmSource> device, const std::atomic<bool>& plugged)
            : device_(std::move(device)), plugged_(plugged) {}
        bool read(std::span<std::int16_t> samples) override { return plugged_.load() && device_->read(samples); }
        void stop() override { device_->stop(); }

    private:
        std::unique_ptr<PcmSource> device_;
        const std::atomic<bool>& plugged_;
    };
};

struct SerialCase {
    const char* name;
    const char* rxCtrl;
    std::atomic<bool> test::ScriptedSerialLine::*line;
};

class SerialEdges : public CaptureTest, public ::testing::WithParamInterface<SerialCase> {};

} // namespace

// The named line keys and unkeys; the other two lines do nothing.
TEST_P(SerialEdges, TheNamedModemLineKeysAndUnkeysTheTransmission)
{
    const QString rxCtrl = QString::fromLatin1(GetParam().rxCtrl);
    configure(rxCtrl);
    auto line = std::make_shared<test::ScriptedSerialLine>(QStringLiteral("ttyS9"));
    QSignalSpy ended(&ptt, &PushToTalk::transmissionEnded);
    auto worker = sessionWorker(SessionCaptureWorker::triggerFor(rxCtrl), line);

    for (auto other : {&test::ScriptedSerialLine::cd, &test::ScriptedSerialLine::cts, &test::ScriptedSerialLine::dsr}) {
        if (other != GetParam().line)
            ((*line).*other).store(true);
    }
    test::processEventsFor(300);
    EXPECT_FALSE(ptt.pttOn());
    EXPECT_TRUE(sent().empty());

    ((*line).*GetParam().line).store(true);
    ASSERT_TRUE(waitForVoice(10));
    EXPECT_TRUE(ptt.isTransmitting());
    ((*line).*GetParam().line).store(false);
    ASSERT_TRUE(waitForEnd(1));
    test::processEventsFor(200);

    const auto transmissions = sent();
    ASSERT_EQ(transmissions.size(), 1u) << "no voice frame after the end frame";
    EXPECT_TRUE(transmissions[0].wellFormed());
    EXPECT_EQ(transmissions[0].call, QStringLiteral("LU1ABC"));
    EXPECT_EQ(transmissions[0].dmrId, 258u);
    EXPECT_GE(transmissions[0].session, 1);
    EXPECT_LE(transmissions[0].session, 253);
    ASSERT_EQ(ended.size(), 1);
    EXPECT_EQ(ended[0][0].toString(), QStringLiteral("LU1ABC"));
    ASSERT_EQ(lookups.size(), 1) << "the own station is looked up, once per transmission";
    EXPECT_EQ(lookups.first(), QStringLiteral("LU1ABC"));
}

INSTANTIATE_TEST_SUITE_P(Capture, SerialEdges,
                         ::testing::Values(SerialCase{"CD", "Serial CD", &test::ScriptedSerialLine::cd},
                                           SerialCase{"CTS", "Serial CTS", &test::ScriptedSerialLine::cts},
                                           SerialCase{"DSR", "Serial DSR", &test::ScriptedSerialLine::dsr}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CaptureTest, ALineAssertedAtConnectKeysAtOnceAndAnEdgeWhileReceivingIsLost)
{
    configure(QStringLiteral("Serial CD"));
    auto line = std::make_shared<test::ScriptedSerialLine>(QStringLiteral("ttyS9"));
    line->cd = true;
    {
        auto worker = sessionWorker(Trigger::SerialCd, line);
        ASSERT_TRUE(waitForVoice(3));
        // The session ends under a running transmission: it still ends on the air.
    }
    ASSERT_TRUE(waitForEnd(1, 1000));
    EXPECT_TRUE(sent()[0].wellFormed());
    EXPECT_FALSE(ptt.pttOn());

    line->cd = false;
    timer.changeStatus(ActivityStatus::Receiving); // receiving: push-to-talk is not honoured
    auto worker = sessionWorker(Trigger::SerialCd, line);
    test::processEventsFor(200);
    line->cd = true;
    test::processEventsFor(300);
    timer.changeStatus(ActivityStatus::Idle);
    test::processEventsFor(300);
    EXPECT_FALSE(ptt.pttOn()) << "the edge is lost, not queued";
    EXPECT_EQ(sent().size(), 1u);
}

TEST_F(CaptureTest, AMissingPortPollsNothing)
{
    configure(QStringLiteral("Serial CD"));
    auto worker = sessionWorker(Trigger::SerialCd, nullptr);
    test::processEventsFor(300);
    EXPECT_FALSE(ptt.pttOn());
    EXPECT_TRUE(sent().empty());
}

TEST_F(CaptureTest, ManualModeSendsTheEndFrameAfterTheLastVoiceFrameEvenOnAQuickNewPress)
{
    configure(QStringLiteral("Manual"));
    auto worker = sessionWorker(Trigger::Manual, nullptr);
    recorder.start();
    pulse.speak(test::PulseAudioDevice::tone(3000, 440, 8000));
    test::processEventsFor(300);

    ptt.toggleTransmission();
    EXPECT_TRUE(ptt.isTransmitting());
    ASSERT_TRUE(waitForVoice(10));
    EXPECT_GT(meter.value(), 0);
    // Released and pressed again at once: the first loop's end frame still goes first.
    ptt.toggleTransmission();
    ptt.toggleTransmission();
    ASSERT_TRUE(waitForVoice(5, 2));
    ptt.toggleTransmission();
    ASSERT_TRUE(waitForEnd(2));
    test::processEventsFor(200);

    const auto transmissions = sent();
    ASSERT_EQ(transmissions.size(), 2u);
    for (const auto& t : transmissions)
        EXPECT_TRUE(t.wellFormed()) << t.frames() << " frames, end " << t.endSequence.value_or(-1);
    EXPECT_EQ(recorder.chunkCount(), std::size_t(transmissions[0].frames() + transmissions[1].frames()))
        << "every sent frame recorded";
}

TEST_F(CaptureTest, PlaysAWholeWavFileIncludingItsLastBlock)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chime.wav"));
    constexpr int kFrames = 4100; // four 1024-frame blocks and a few frames more
    {
        SF_INFO info{};
        info.samplerate = 8000;
        info.channels = 1;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
        ASSERT_NE(file, nullptr);
        const std::vector<short> samples(kFrames, 1234);
        sf_writef_short(file, samples.data(), kFrames);
        sf_close(file);
    }
    pulse.startListening();
    test::processEventsFor(300);
    EXPECT_TRUE(WavPlayer::playWave(path));
    test::processEventsFor(300);
    const std::vector<std::int16_t> heard = pulse.stopListening();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), std::int16_t(1234)), kFrames);

    EXPECT_FALSE(WavPlayer::playWave(dir.filePath(QStringLiteral("missing.wav"))));
}

// The sound input goes away in the middle of a VOX session and comes back: the transmission ends
// on the air, the operator is told both times, the input is tried again while it is away, and VOX
// keys again once it delivers.
TEST_F(CaptureTest, VoxKeysAgainOnceALostSoundInputIsBack)
{
    configure(QStringLiteral("VOX"));
    UnpluggableInput adapter;
    QSignalSpy lost(&ptt, &PushToTalk::audioInputLost);
    QSignalSpy back(&ptt, &PushToTalk::audioInputBack);
    QSignalSpy failed(&ptt, &PushToTalk::audioInputFailed);
    SessionCaptureWorker::Options options = voxTryingAgainQuickly();
    options.input = adapter.input();
    auto worker = std::make_unique<SessionCaptureWorker>(
        *session, SessionCaptureWorker::Shared{ptt, activity, meter, recorder, nullptr}, options);
    pulse.speak(test::PulseAudioDevice::tone(30000, 440, 8000));
    ASSERT_TRUE(waitForVoice(10));

    adapter.plugged = false;
    ASSERT_TRUE(waitForEnd(1));
    ASSERT_TRUE(test::waitFor([&] { return lost.size() == 1; })) << "the operator is told";
    EXPECT_FALSE(ptt.pttOn());
    const int opensBefore = adapter.opens.load();
    ASSERT_TRUE(test::waitFor([&] { return adapter.opens.load() >= opensBefore + 3; })) << "tried again while away";
    EXPECT_TRUE(back.isEmpty());

    adapter.plugged = true;
    ASSERT_TRUE(test::waitFor([&] { return back.size() == 1; }));
    ASSERT_TRUE(waitForVoice(10, 2)) << "VOX keys again";
    EXPECT_TRUE(ptt.isTransmitting());
    worker.reset();
    ASSERT_TRUE(waitForEnd(2));
    EXPECT_EQ(lost.size(), 1);
    EXPECT_TRUE(failed.isEmpty()) << "a lost input is not the start-up failure that ends the program";
    for (const auto& t : sent())
        EXPECT_TRUE(t.wellFormed());
}

// A microphone that hangs: the stream stays open and delivers nothing. The transmission ends and the
// operator is told, rather than the capture thread waiting in the read for ever (holding the
// transmission open and the window from closing); once it delivers again, VOX keys again.
TEST_F(CaptureTest, AnInputThatStopsDeliveringEndsTheTransmissionAndVoxKeysOnceItIsBack)
{
    configure(QStringLiteral("VOX"));
    QSignalSpy lost(&ptt, &PushToTalk::audioInputLost);
    QSignalSpy back(&ptt, &PushToTalk::audioInputBack);
    const SessionCaptureWorker::Options options = voxTryingAgainQuickly();
    auto worker = std::make_unique<SessionCaptureWorker>(
        *session, SessionCaptureWorker::Shared{ptt, activity, meter, recorder, nullptr}, options);
    pulse.speak(test::PulseAudioDevice::tone(30000, 440, 8000));
    ASSERT_TRUE(waitForVoice(10));

    ASSERT_TRUE(pulse.suspendMicrophone(true));
    ASSERT_TRUE(waitForEnd(1));
    ASSERT_TRUE(test::waitFor([&] { return lost.size() == 1; })) << "the operator is told";
    EXPECT_FALSE(ptt.pttOn());

    ASSERT_TRUE(pulse.suspendMicrophone(false));
    ASSERT_TRUE(test::waitFor([&] { return back.size() == 1; }, 10000));
    ASSERT_TRUE(waitForVoice(10, 2)) << "VOX keys again";
    worker.reset();
    ASSERT_TRUE(waitForEnd(2));
    for (const auto& t : sent())
        EXPECT_TRUE(t.wellFormed());
}
