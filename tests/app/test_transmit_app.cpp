// SPDX-License-Identifier: GPL-3.0-or-later
// Test environment: no-keyring
// The operator's own transmissions through the whole client against a local network, with the
// sound input paced in real time by a private PulseAudio: VOX, the Control key and the button,
// the time-out, received voice dropped while transmitting, and the REC button's recordings.
#include "app/ui/AppContext.h"
#include "shell/MainPage.h"
#include "shell/MainWindow.h"
#include "app/ui/StatusClockDriver.h"
#include "shell/Toast.h"
#include "shell/TransmitBar.h"
#include "audio/PulseAudioDevice.h"
#include "transmit/PushToTalk.h"
#include "transmit/ui/MicrophoneCheckPanel.h"
#include "settings/ui/SettingsFeature.h"
#include "settings/ui/SettingsPage.h"
#include "settings/ui/TxControlPage.h"
#include <QCheckBox>
#include "audio/SentTransmissions.h"
#include "audio/LevelMeter.h"
#include "audio/ui/RecordingPresenter.h"
#include "config/KeychainSecretStore.h"
#include "link/LinkController.h"
#include "monitor/ui/TransmissionLogView.h"
#include "support/Widgets.h"
#include "support/LocalNetwork.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"
#include "support/TempHome.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <sndfile.h>

using namespace quokka;
using namespace std::chrono_literals;

namespace {

constexpr int kThreshold = 1000;
constexpr int kDelay = 10;

class TransmitAppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!pulse.ok())
            GTEST_SKIP() << pulse.whyNot().toStdString();
    }

    void start(const QByteArray& rxCtrl, const QByteArray& txCtrlExtra = {})
    {
        launch(rxCtrl, txCtrlExtra);
        connectInTest();
    }

    // The client up and disconnected.
    void launch(const QByteArray& rxCtrl, const QByteArray& txCtrlExtra = {})
    {
        home.writeConfig(network.configFor("myCall = LU1ABC\ncode = 4321\ndmrID = 258",
                                           "[RXCTRL]\nrxCtrl = " + rxCtrl + "\nvox_threshold = " +
                                               QByteArray::number(kThreshold) + "\nvox_delay = " +
                                               QByteArray::number(kDelay) + "\n[TXCTRL]\nkey_ptt = 1\ntot = 60\n" +
                                               txCtrlExtra));
        LinkTimings timings;
        timings.loginDelay = 50ms;
        client = std::make_unique<AppContext>(AppPaths(home.path(), home.path()), dialogs,
                                              std::make_unique<KeychainSecretStore>(), timings);
        client->setQuitHandler([this](int status) { quitStatus = status; });
        ASSERT_EQ(client->start(), 0);
        ASSERT_TRUE(test::waitFor([&] { return test::named<QComboBox>(client->mainPage(), "combo_sala")->count() > 0; }));
    }

    void connectInTest()
    {
        QComboBox* rooms = test::named<QComboBox>(client->mainPage(), "combo_sala");
        rooms->setCurrentIndex(rooms->findText(QStringLiteral("TEST")));
        emit rooms->activated(rooms->currentIndex());
        test::named<QPushButton>(client->mainPage(), "connectButton")->click();
        // The master relays a room's voice to the client once a PONG has told it the room.
        ASSERT_TRUE(test::waitFor([&] {
            const auto station = network.master().station(QStringLiteral("LU1ABC"));
            return station && station->room == QStringLiteral("TEST");
        }));
        ASSERT_TRUE(test::waitFor([&] { return client->activity().pttValid(); }));
    }

    quint16 portOf(const char* call)
    {
        const auto station = network.master().station(QString::fromLatin1(call));
        return station ? station->port : 0;
    }
    std::vector<test::SentTransmission> sentBy(const char* call)
    {
        const quint16 port = portOf(call);
        return test::sentTransmissions(network.master().received().all(),
                                       [port](const testnet::ReceivedDatagram& d) { return d.senderPort == port; });
    }
    bool waitForEnds(const char* call, std::size_t count, int ms = 10000)
    {
        return test::waitFor([&] {
            const auto sent = sentBy(call);
            return sent.size() >= count && sent[count - 1].endSequence.has_value();
        }, ms);
    }
    int logRows() const { return client->transmissionLog().topLevelItemCount(); }
    QString logCall(int row) const { return client->transmissionLog().topLevelItem(row)->text(1).trimmed(); }

    test::PulseAudioDevice pulse; // before the client: PortAudio must see it
    test::LocalNetwork network{::testing::UnitTest::GetInstance()->current_test_info()->name(),
                               [](testnet::TestNetworkConfig& config) {
                                   config.masters[0].pingInterval = 300ms;
                                   config.bots.push_back({.call = "EA1BOT", .dmrId = 2140001, .room = "TEST",
                                                          .firstTalk = 3600s});
                               }};
    test::TempHome home;
    test::ScriptedDialogs dialogs;
    std::unique_ptr<AppContext> client;
    std::optional<int> quitStatus;
};

struct WavFile {
    SF_INFO info{};
    std::vector<std::int16_t> samples;
};

WavFile readWav(const QString& path)
{
    WavFile wav;
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &wav.info);
    if (!file)
        return wav;
    wav.samples.resize(std::size_t(wav.info.frames));
    sf_readf_short(file, wav.samples.data(), wav.info.frames);
    sf_close(file);
    return wav;
}

} // namespace

TEST_F(TransmitAppTest, VoxKeysOnAToneHoldsThroughShortPausesAndUnkeysAfterTheDelay)
{
    // The timing rules on the level VOX judges, which with the cleaning off is the level sent; a
    // steady tone would be learnt as the room's noise, and the gain control lifts what is sent.
    start("VOX", "tx_highpass = 0\ntx_denoise = 0\ntx_agc = 0\n");
    using Pulse = test::PulseAudioDevice;
    std::vector<std::int16_t> speech = Pulse::tone(500, 440, 8000);
    for (const auto& part : {Pulse::silence(100), Pulse::tone(300, 440, 8000), Pulse::silence(1500),
                             Pulse::tone(300, 440, 8000), Pulse::silence(1000)})
        speech.insert(speech.end(), part.begin(), part.end());
    pulse.speak(speech);
    ASSERT_TRUE(waitForEnds("LU1ABC", 2));
    ASSERT_TRUE(pulse.waitSpoken());
    test::processEventsFor(300);

    const auto sent = sentBy("LU1ABC");
    ASSERT_EQ(sent.size(), 2u) << "the short pause is bridged, the long one is not";
    for (const auto& t : sent) {
        EXPECT_TRUE(t.wellFormed()) << t.frames() << " frames, end " << t.endSequence.value_or(-1);
        EXPECT_EQ(t.call, QStringLiteral("LU1ABC"));
        EXPECT_EQ(t.dmrId, 258u);
        ASSERT_FALSE(t.levels.empty());
        EXPECT_GT(t.levels.front(), kThreshold) << "the frame that keyed is sent";
        // After the last loud frame, the hang time: every quiet frame but the one that unkeyed.
        const auto lastLoud = std::find_if(t.levels.rbegin(), t.levels.rend(), [](int l) { return l > kThreshold; });
        EXPECT_EQ(std::distance(t.levels.rbegin(), lastLoud), kDelay - 1);
    }
    // The first transmission held through the 100 ms pause: it has quiet frames inside.
    EXPECT_TRUE(std::any_of(sent[0].levels.begin(), sent[0].levels.end() - kDelay, [](int l) { return l <= kThreshold; }));
    EXPECT_NE(sent[0].session, sent[1].session);
    ASSERT_TRUE(test::waitFor([&] { return logRows() == 2; }));
    EXPECT_EQ(logCall(0), QStringLiteral("LU1ABC"));
    EXPECT_FALSE(client->ptt().pttOn());
}

// The sound server ends the capture stream in the middle of a VOX transmission (as it does when a
// stream fails on its side). The paced capture asks the stream how much it holds before each read,
// and ALSA's pulse plugin takes the ended stream for an overrun and connects it again, prepared but
// not running until the read starts it again: the voice goes on within a fraction of a second, in
// the same transmission, and there is nothing to tell the operator. Now and then the cut lands in the middle of a read instead, which fails: then the
// input is handled as a lost one (the transmission ends, the box, VOX keys again once it opens).
// Either way every transmission ends well-formed and VOX keys the next one. A device that really
// goes away is SoundDevicesTest's.
TEST_F(TransmitAppTest, ACaptureStreamCutByTheSoundServerIsTakenUpAgainAndVoxGoesOn)
{
    // The tone is steady, and a steady tone is what noise suppression learns as the room's noise
    // within seconds: this is about the stream coming back, so the voice goes as captured.
    start("VOX", "tx_denoise = 0\n");
    using Pulse = test::PulseAudioDevice;
    pulse.speak(Pulse::tone(3000, 440, 8000));
    ASSERT_TRUE(test::waitFor([&] { return !sentBy("LU1ABC").empty() && sentBy("LU1ABC")[0].frames() >= 25; }));

    ASSERT_TRUE(pulse.cutCaptureStreams());
    ASSERT_TRUE(pulse.waitSpoken());
    ASSERT_TRUE(test::waitFor([&] {
        const auto sent = sentBy("LU1ABC");
        return !sent.empty() && sent.back().endSequence.has_value();
    }));
    test::processEventsFor(300);
    auto sent = sentBy("LU1ABC");
    for (const auto& t : sent)
        EXPECT_TRUE(t.wellFormed()) << t.frames() << " frames, end " << t.endSequence.value_or(-1);
    if (dialogs.shown.isEmpty()) {
        ASSERT_EQ(sent.size(), 1u) << "taken up again: the cut neither ends the transmission nor starts another";
        // The hang time's quiet frames close it; the tone filled the rest, before and after the cut.
        const auto loud = std::count_if(sent[0].levels.begin(), sent[0].levels.end(), [](int l) { return l > kThreshold; });
        EXPECT_GE(loud, sent[0].frames() - kDelay - 3) << "at most a few frames of the tone went missing";
    } else {
        EXPECT_EQ(dialogs.shown.size(), 1);
        EXPECT_EQ(dialogs.shown[0].text, client->texts()("AUDIO_INPUT_LOST")) << "a failed read is a lost input";
    }
    EXPECT_FALSE(client->ptt().pttOn());

    const std::size_t before = sent.size();
    pulse.speak(Pulse::tone(600, 440, 8000));
    ASSERT_TRUE(waitForEnds("LU1ABC", before + 1)) << "VOX keys the next transmission";
    sent = sentBy("LU1ABC");
    EXPECT_TRUE(sent[before].wellFormed());
    EXPECT_GE(sent[before].frames(), 25);
    EXPECT_LE(dialogs.shown.size(), 1);
    EXPECT_FALSE(quitStatus.has_value());
}

TEST_F(TransmitAppTest, ControlKeyAndButtonToggleAndReceivedVoiceIsDroppedMeanwhile)
{
    start("Manual");
    QWindow* window = client->window().windowHandle();
    ASSERT_NE(window, nullptr);
    QTest::keyRelease(window, Qt::Key_Control);
    ASSERT_TRUE(client->ptt().isTransmitting());
    ASSERT_TRUE(test::waitFor([&] {
        return client->transmitBar().transmitButton()->text() == QStringLiteral("LU1ABC \u2192 TEST");
    })) << "the button shows the transmission";

    // The station talks while we do: nothing of it is heard, shown or logged.
    ASSERT_TRUE(network.net().botTalk(0, 400ms));
    ASSERT_TRUE(waitForEnds("EA1BOT", 1));
    test::processEventsFor(200);
    EXPECT_EQ(logRows(), 0);

    client->transmitBar().transmitButton()->click();
    EXPECT_FALSE(client->ptt().isTransmitting());
    EXPECT_EQ(client->transmitBar().transmitButton()->text(), QStringLiteral("LU1ABC")) << "idle at once";
    ASSERT_TRUE(waitForEnds("LU1ABC", 1));
    test::processEventsFor(200);
    const auto sent = sentBy("LU1ABC");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].wellFormed()) << sent[0].frames() << " frames, end " << sent[0].endSequence.value_or(-1);
    EXPECT_GT(sent[0].frames(), 10);
    ASSERT_EQ(logRows(), 1);
    EXPECT_EQ(logCall(0), QStringLiteral("LU1ABC"));

    QTest::keyRelease(window, Qt::Key_Shift);
    EXPECT_FALSE(client->ptt().isTransmitting()) << "only the Control key toggles";
}

TEST_F(TransmitAppTest, TheTimeOutEndsTheTransmissionOnTheAirAndLogsIt)
{
    start("Manual");
    client->transmitBar().transmitButton()->click();
    ASSERT_TRUE(test::waitFor([&] { return client->activity().appliedStatus() == ActivityStatus::Transmitting; }));
    // The clock counts down 60 s, one step per run; stepping it by hand saves the minute.
    for (int second = 0; second < 70 && client->ptt().isTransmitting(); ++second)
        client->statusClock().updateClock();
    EXPECT_FALSE(client->ptt().isTransmitting());
    ASSERT_TRUE(waitForEnds("LU1ABC", 1));
    EXPECT_TRUE(sentBy("LU1ABC")[0].wellFormed());
    ASSERT_TRUE(test::waitFor([&] { return logRows() == 1; }));
    EXPECT_EQ(logCall(0), QStringLiteral("LU1ABC"));
    // Later runs of the clock while the hold still shows "transmitting" start nothing.
    client->statusClock().updateClock();
    EXPECT_FALSE(client->ptt().isTransmitting());
}

TEST_F(TransmitAppTest, DisconnectingDuringATransmissionEndsItOnTheAirBeforeTheLogout)
{
    start("Manual");
    const quint16 port = portOf("LU1ABC");
    client->transmitBar().transmitButton()->click();
    ASSERT_TRUE(test::waitFor([&] { return client->activity().appliedStatus() == ActivityStatus::Transmitting; }));
    test::named<QPushButton>(client->mainPage(), "connectButton")->click();
    ASSERT_TRUE(network.master().received().waitUntil([&](const auto& all) {
        return std::any_of(all.begin(), all.end(), [&](const auto& d) { return d.senderPort == port && d.startsWith("LOGOUT"); });
    }, 5s));
    test::processEventsFor(200);
    std::vector<QByteArray> order;
    for (const auto& d : network.master().received().all()) {
        if (d.senderPort != port)
            continue;
        if (d.startsWith("LOGOUT"))
            order.push_back("LOGOUT");
        else if (const auto frame = testnet::Wire::parseDpcm(d.data); frame && frame->type == testnet::DpcmFrame::kEnd)
            order.push_back("END");
    }
    EXPECT_EQ(order, (std::vector<QByteArray>{"END", "LOGOUT"}));
}

TEST_F(TransmitAppTest, RecordsReceivedThenSentAudioInOrder)
{
    start("Manual");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("qso.wav"));
    client->recording().setFileChooser([&](QWidget*) { return path; });
    test::named<QPushButton>(client->mainPage(), "recButton")->click();

    ASSERT_TRUE(network.net().botTalk(0, 600ms));
    ASSERT_TRUE(waitForEnds("EA1BOT", 1));
    ASSERT_TRUE(test::waitFor([&] { return logRows() == 1; }));
    ASSERT_TRUE(test::waitFor([&] { return client->activity().pttValid(); }));

    pulse.speak(test::PulseAudioDevice::tone(1500, 1000, 3000));
    test::processEventsFor(300);
    client->transmitBar().transmitButton()->click();
    test::processEventsFor(600);
    client->transmitBar().transmitButton()->click();
    ASSERT_TRUE(waitForEnds("LU1ABC", 1));
    test::processEventsFor(100);

    test::named<QPushButton>(client->mainPage(), "recButton")->click();
    EXPECT_TRUE(test::waitFor([&] { return !client->recorder().recording(); })) << "saved off the GUI thread";
    std::vector<std::int16_t> expected = sentBy("EA1BOT")[0].audio;
    expected.insert(expected.end(), 160, 0); // the end frame's silence
    const auto own = sentBy("LU1ABC")[0].audio;
    ASSERT_FALSE(own.empty());
    expected.insert(expected.end(), own.begin(), own.end());
    const WavFile wav = readWav(path);
    EXPECT_EQ(wav.samples.size(), expected.size());
    EXPECT_TRUE(wav.samples == expected) << "received, then sent, sample for sample";
}

TEST_F(TransmitAppTest, TenSecondsReceivedGiveATenSecondWavAndAFailedSaveLosesNothing)
{
    start("Manual");
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("no/such/dir/long.wav"));
    client->recording().setFileChooser([&](QWidget*) { return path; });
    test::named<QPushButton>(client->mainPage(), "recButton")->click();
    ASSERT_TRUE(network.net().botTalk(0, 10s));
    ASSERT_TRUE(waitForEnds("EA1BOT", 1, 20000));
    // 500 voice frames and the end frame; a loaded machine may add a few turns of concealment,
    // which are recorded because they were played. The master has the end before the client plays it.
    constexpr std::size_t kConcealedTurnsAllowed = 5;
    std::size_t chunks = 0;
    ASSERT_TRUE(test::waitFor([&] {
        const std::size_t before = client->recorder().chunkCount();
        test::processEventsFor(300);
        chunks = client->recorder().chunkCount();
        return chunks >= 501 && chunks == before;
    }, 20000)) << chunks << " chunks";
    EXPECT_LE(chunks, 501 + kConcealedTurnsAllowed) << "turns beyond the frames received";

    test::named<QPushButton>(client->mainPage(), "recButton")->click();
    ASSERT_TRUE(test::waitFor([&] { return !dialogs.shown.empty(); }));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].text.contains(path));
    EXPECT_TRUE(client->recorder().recording());
    EXPECT_EQ(client->recorder().chunkCount(), chunks) << "nothing dropped by the failed save";

    path = dir.filePath(QStringLiteral("long.wav"));
    test::named<QPushButton>(client->mainPage(), "recButton")->click();
    EXPECT_TRUE(test::waitFor([&] { return !client->recorder().recording(); }));
    const WavFile wav = readWav(path);
    EXPECT_EQ(wav.info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    EXPECT_EQ(wav.info.channels, 1);
    EXPECT_EQ(wav.info.samplerate, 8000);
    EXPECT_EQ(wav.info.frames, sf_count_t(chunks * 160));
    EXPECT_NEAR(double(wav.info.frames) / wav.info.samplerate, 10.0, 0.03 + kConcealedTurnsAllowed * 0.02);
}

namespace {

// The share of a stretch's energy at `hz` (Goertzel), 0 to 1.
double shareAt(std::span<const std::int16_t> samples, double hz)
{
    const double w = 2 * 3.14159265358979 * hz / 8000, coefficient = 2 * std::cos(w);
    double s1 = 0, s2 = 0, energy = 0;
    for (const std::int16_t x : samples) {
        const double s0 = x + coefficient * s1 - s2;
        s2 = s1, s1 = s0;
        energy += double(x) * x;
    }
    const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    return energy > 0 ? 2 * power / (energy * double(samples.size())) : 0.0;
}

} // namespace

// Syllables of a tone over mains hum, from the sound server's source to the frames at the master:
// the high-pass takes the hum out of what is sent, and with its switch saved off the next
// transmission carries the hum again, without a restart.
TEST_F(TransmitAppTest, TheCleaningReachesWhatIsSentAndASavedSwitchTheNextTransmission)
{
    start("Manual", "tx_denoise = 0\ntx_agc = 0\n");
    using Pulse = test::PulseAudioDevice;
    std::vector<std::int16_t> voice;
    for (int burst = 0; burst < 5; ++burst) {
        for (const auto& part : {Pulse::tone(300, 440, 6000), Pulse::silence(200)})
            voice.insert(voice.end(), part.begin(), part.end());
    }
    const std::vector<std::int16_t> hum = Pulse::tone(2500, 50, 6000);
    for (std::size_t i = 0; i < voice.size(); ++i)
        voice[i] = std::int16_t(std::clamp(int(voice[i]) + hum[i], -32768, 32767));

    // The share of the hum in what was sent, over the transmission's second half (the filter has
    // settled by then).
    const auto humShareSent = [&](std::size_t transmission) {
        const auto sent = sentBy("LU1ABC");
        const std::vector<std::int16_t>& audio = sent.at(transmission).audio;
        return shareAt(std::span(audio).subspan(audio.size() / 2), 50);
    };
    const auto transmit = [&](std::size_t count) {
        client->transmitBar().transmitButton()->click();
        pulse.speak(voice);
        EXPECT_TRUE(pulse.waitSpoken());
        client->transmitBar().transmitButton()->click();
        return waitForEnds("LU1ABC", count);
    };
    ASSERT_TRUE(transmit(1));
    // Captured, the hum is 5/8 of the energy (it runs through the gaps between the syllables).
    EXPECT_LT(humShareSent(0), 0.3) << "the hum was taken out";

    TxControlPage* page = client->feature<SettingsFeature>().page().txControl();
    page->highPassBox()->setChecked(false);
    client->feature<SettingsFeature>().save();
    ASSERT_TRUE(dialogs.shown.isEmpty());
    ASSERT_TRUE(transmit(2));
    EXPECT_GT(humShareSent(1), 0.5) << "switched off: the hum is sent as captured";
}

TEST_F(TransmitAppTest, MicrophoneCheckPlaysBackWhatWasSpokenWithoutGoingOnTheAir)
{
    launch("Manual");
    auto* check = test::named<MicrophoneCheckPanel>(client->window(), "microphoneCheck");
    // Bursts of a tone, as syllables come: the noise suppression keeps what is not steady.
    using Pulse = test::PulseAudioDevice;
    std::vector<std::int16_t> speech;
    for (int burst = 0; burst < 9; ++burst) {
        for (const auto& part : {Pulse::tone(300, 440, 8000), Pulse::silence(200)})
            speech.insert(speech.end(), part.begin(), part.end());
    }
    pulse.startListening();
    check->startButton()->click();
    ASSERT_EQ(check->check().phase(), MicrophoneCheck::Phase::Recording);
    EXPECT_FALSE(check->startButton()->isEnabled());
    EXPECT_EQ(check->status()->text(), client->texts()("MIC_CHECK_RECORDING"));
    pulse.speak(speech);
    EXPECT_TRUE(test::waitFor([&] { return check->rawMeter()->value() > 20; })) << "the input as captured";
    EXPECT_TRUE(test::waitFor([&] { return check->processedMeter()->value() > 0; })) << "the input as it would be sent";
    EXPECT_TRUE(test::waitFor([&] { return check->status()->text() == client->texts()("MIC_CHECK_PLAYING"); }, 10000));
    ASSERT_TRUE(test::waitFor([&] { return check->check().phase() == MicrophoneCheck::Phase::Done; }, 15000));
    test::processEventsFor(300);
    const std::vector<std::int16_t> heard = pulse.stopListening();
    EXPECT_EQ(check->status()->text(), client->texts()("MIC_CHECK_DONE"));
    EXPECT_TRUE(check->startButton()->isEnabled());
    EXPECT_EQ(check->rawMeter()->value(), 0);

    // The bursts came back on the output, as the tone they were.
    int loudFrames = 0, toneFrames = 0;
    for (std::size_t at = 0; at + 160 <= heard.size(); at += 160) {
        const std::span<const std::int16_t> frame(heard.data() + at, 160);
        if (LevelMeter::rmsOf(frame) < 500)
            continue;
        ++loudFrames;
        toneFrames += shareAt(frame, 440) > 0.5 ? 1 : 0;
    }
    EXPECT_GE(loudFrames, 50) << "a second of the bursts at least";
    EXPECT_GE(toneFrames, loudFrames * 9 / 10);
    const auto& all = network.master().received().all();
    EXPECT_TRUE(std::none_of(all.begin(), all.end(), [](const auto& d) { return d.startsWith("DPCM"); }))
        << "nothing reached the master";
    EXPECT_FALSE(client->ptt().isTransmitting());
}

TEST_F(TransmitAppTest, MicrophoneCheckIsRefusedWhileVoxListensAndEndedByAConnect)
{
    launch("VOX");
    auto* check = test::named<MicrophoneCheckPanel>(client->window(), "microphoneCheck");
    // A check running when the link connects lets go of the devices VOX is about to take.
    check->startButton()->click();
    ASSERT_TRUE(check->check().running());
    connectInTest();
    EXPECT_EQ(check->check().phase(), MicrophoneCheck::Phase::Idle);
    EXPECT_TRUE(check->startButton()->isEnabledTo(check)) << "ready again (the tab itself is locked now)";

    // The Settings tab is locked while connected; asked all the same, the check says why not.
    check->start();
    EXPECT_EQ(check->status()->text(), client->texts()("MIC_CHECK_BUSY"));
    EXPECT_EQ(check->check().phase(), MicrophoneCheck::Phase::Idle);
}
