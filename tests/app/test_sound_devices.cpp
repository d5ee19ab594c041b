// SPDX-License-Identifier: GPL-3.0-or-later
// Test environment: no-keyring
// Sound devices that come and go under the whole client, on a private PulseAudio. The sound
// input's device is unloaded in the middle of a VOX session and loaded again later: the
// transmission ends on the air, the operator is told, nothing is sent while the device is
// missing, and VOX keys again once it is back. The sound output's device is unloaded between
// two received transmissions: what arrives meanwhile is still logged, the operator is told, and
// the next transmission after it is back is heard on it. A device plugged in while the client
// runs is offered by the Settings tab's choosers once the tab opens. Each case prints the longest
// time the window's loop stopped answering.
#include "app/ui/AppContext.h"
#include "audio/PulseAudioDevice.h"
#include "audio/SentTransmissions.h"
#include "base/EventLoopProbe.h"
#include "config/KeychainSecretStore.h"
#include "monitor/ui/TransmissionLogView.h"
#include "settings/ui/GeneralPage.h"
#include "settings/ui/SettingsFeature.h"
#include "settings/ui/SettingsPage.h"
#include "shell/MainPage.h"
#include "shell/MainWindow.h"
#include "shell/Toast.h"
#include "support/LocalNetwork.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"
#include "support/TempHome.h"
#include "support/Widgets.h"
#include "transmit/PushToTalk.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <cstdio>
#include <functional>
#include <future>
#include <gtest/gtest.h>

using namespace quokka;
using namespace std::chrono_literals;

namespace {

// These tests unplug and add devices: they get a sound server of their own, before any thread
// exists, rather than the shared one the other sound tests expect unchanged.
const bool kOwnSoundServer = [] {
    qunsetenv("QUOKKA_TEST_PULSE_DIR");
    return true;
}();

// A sink of the private sound server (`mic`, whose monitor is the client's input, or `spk`, the
// client's output) as a device that can be unplugged and plugged in again.
class SinkModule {
public:
    explicit SinkModule(const char* name) : name_(QString::fromLatin1(name)) {}

    static QByteArray pactl(const QStringList& arguments, bool* ok = nullptr)
    {
        QProcess tool;
        tool.start(QStringLiteral("pactl"), arguments);
        const bool done = tool.waitForFinished(5000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
        if (ok)
            *ok = done;
        return tool.readAllStandardOutput();
    }

    bool unplug() const
    {
        bool ok = false;
        const QList<QByteArray> modules = pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("modules")}, &ok).split('\n');
        for (const QByteArray& line : modules) {
            if (line.contains(("sink_name=" + name_ + QLatin1Char(' ')).toLatin1())) {
                pactl({QStringLiteral("unload-module"), QString::fromLatin1(line.split('\t').value(0))}, &ok);
                return ok;
            }
        }
        return false;
    }

    bool plugIn() const
    {
        bool ok = false;
        pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
               QStringLiteral("sink_name=%1 format=s16le rate=8000 channels=1 norewinds=1").arg(name_)}, &ok);
        return ok;
    }

    // A suspended sink takes nothing and plays nothing while its streams stay open, as a device
    // that hangs does.
    bool suspend(bool suspended) const
    {
        bool ok = false;
        pactl({QStringLiteral("suspend-sink"), name_, suspended ? QStringLiteral("1") : QStringLiteral("0")}, &ok);
        return ok;
    }

private:
    QString name_;
};

const SinkModule kMic("mic");
const SinkModule kSpeaker("spk");

// Runs one of the test's own blocking steps (the sound server's tools) on a thread of its own,
// so that the window's loop, and the probe's figures, are the client's alone.
template <typename Step>
bool besideTheWindow(Step step)
{
    std::future<bool> done = std::async(std::launch::async, step);
    test::waitFor([&] { return done.wait_for(0s) == std::future_status::ready; }, 20000);
    return done.get();
}

class SoundDevicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!pulse.ok())
            GTEST_SKIP() << pulse.whyNot().toStdString();
        // The client's input and output are those devices, as chosen devices are: while one is
        // missing nothing else stands in for it.
        qputenv("PULSE_SOURCE", "mic.monitor");
        qputenv("PULSE_SINK", "spk");
        // VOX keys on a steady tone here, which the noise suppression takes for the room's noise:
        // these tests are about the devices, so the voice goes as captured.
        home.writeConfig(network.configFor("myCall = LU1ABC\ncode = 4321\ndmrID = 258",
                                           "[RXCTRL]\nrxCtrl = VOX\nvox_threshold = 1000\nvox_delay = 10\n"
                                           "[TXCTRL]\nkey_ptt = 1\ntot = 60\ntx_denoise = 0\n"));
        LinkTimings timings;
        timings.loginDelay = 50ms;
        client = std::make_unique<AppContext>(AppPaths(home.path(), home.path()), dialogs,
                                              std::make_unique<KeychainSecretStore>(), timings);
        client->setQuitHandler([this](int status) { quitStatus = status; });
        ASSERT_EQ(client->start(), 0);
        probe.start();
    }

    void connectInRoom()
    {
        QComboBox* rooms = test::named<QComboBox>(client->mainPage(), "combo_sala");
        ASSERT_TRUE(test::waitFor([&] { return rooms->count() > 0; }));
        rooms->setCurrentIndex(rooms->findText(QStringLiteral("TEST")));
        emit rooms->activated(rooms->currentIndex());
        test::named<QPushButton>(client->mainPage(), "connectButton")->click();
        ASSERT_TRUE(test::waitFor([&] {
            const auto station = network.master().station(QStringLiteral("LU1ABC"));
            return station && station->room == QStringLiteral("TEST");
        }));
        ASSERT_TRUE(test::waitFor([&] { return client->activity().pttValid(); }));
    }

    void TearDown() override
    {
        qunsetenv("PULSE_SOURCE");
        qunsetenv("PULSE_SINK");
        if (!client)
            return;
        test::processEventsFor(50);
        std::printf("[ stall    ] %s: longest GUI stall %.1f ms, p99.9 %.1f ms over %lld ticks\n",
                    ::testing::UnitTest::GetInstance()->current_test_info()->name(), probe.longestStallMs(),
                    probe.latenessPercentileMs(0.999), static_cast<long long>(probe.ticks()));
        client.reset();
    }

    std::vector<test::SentTransmission> sent()
    {
        const auto station = network.master().station(QStringLiteral("LU1ABC"));
        const quint16 port = station ? station->port : 0;
        return test::sentTransmissions(network.master().received().all(),
                                       [port](const testnet::ReceivedDatagram& d) { return d.senderPort == port; });
    }
    int logRows() const { return client->transmissionLog().topLevelItemCount(); }
    QString toastText() const
    {
        const auto* label = client->toast().current() ? client->toast().current()->findChild<QLabel*>() : nullptr;
        return label ? label->text() : QString();
    }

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
    EventLoopProbe probe;
};

} // namespace

TEST_F(SoundDevicesTest, AnInputDeviceUnpluggedMidSessionIsReportedAndVoxWorksAgainOncePluggedIn)
{
    connectInRoom();
    probe.reset();
    pulse.speak(test::PulseAudioDevice::tone(20000, 440, 8000));
    ASSERT_TRUE(test::waitFor([&] { return !sent().empty() && sent()[0].frames() >= 10; }));

    ASSERT_TRUE(besideTheWindow([] { return kMic.unplug(); }));
    // The sound server moves a vanished device's streams to its fallback device; a device the
    // client opened itself (an ALSA hw: device) fails the next read instead. Ending the moved
    // stream stands for that.
    ASSERT_TRUE(besideTheWindow([this] { return pulse.cutCaptureStreams(); }));
    ASSERT_TRUE(test::waitFor([&] { return !sent().empty() && sent()[0].endSequence.has_value(); }))
        << "the transmission ends on the air";
    ASSERT_TRUE(test::waitFor([&] { return !dialogs.shown.isEmpty(); }));
    EXPECT_EQ(dialogs.shown[0].kind, test::ScriptedDialogs::Shown::Error);
    EXPECT_EQ(dialogs.shown[0].text, client->texts()("AUDIO_INPUT_LOST"));
    EXPECT_TRUE(sent()[0].wellFormed());
    EXPECT_FALSE(client->ptt().pttOn());

    // Missing for a while: the reopening goes on quietly, and nothing is sent.
    test::processEventsFor(2000);
    EXPECT_EQ(sent().size(), 1u);
    EXPECT_NE(toastText(), client->texts()("AUDIO_INPUT_BACK"));

    ASSERT_TRUE(besideTheWindow([] { return kMic.plugIn(); }));
    pulse.speak(test::PulseAudioDevice::tone(20000, 440, 8000));
    ASSERT_TRUE(test::waitFor([&] { return sent().size() >= 2 && sent()[1].frames() >= 10; }, 15000))
        << "VOX keys again";
    EXPECT_EQ(toastText(), client->texts()("AUDIO_INPUT_BACK"));
    EXPECT_EQ(dialogs.shown.size(), 1);
    EXPECT_FALSE(quitStatus.has_value()) << "a lost input does not end the program";
}

// Samples of a tone at the bots' level (8000), not the hiss of an idle output.
long loudSamples(const std::vector<std::int16_t>& heard)
{
    return long(std::count_if(heard.begin(), heard.end(), [](std::int16_t s) { return std::abs(int(s)) > 4000; }));
}

// The ways a speaker goes away mid-session and comes back.
struct OutputLoss {
    const char* name;
    std::function<bool(test::PulseAudioDevice&)> lose;
    std::function<bool()> bringBack;
};

const OutputLoss kOutputLosses[] = {
    // The sound server moves a vanished device's streams to its fallback device; a device the
    // client opened itself (an ALSA hw: device) fails the next write instead. Ending the moved
    // stream stands for that.
    {"Unplugged",
     [](test::PulseAudioDevice& pulse) { return kSpeaker.unplug() && pulse.cutOwnPlaybackStreams(); },
     [] { return kSpeaker.plugIn(); }},
    // A device that hangs takes nothing and the write would wait for ever, the receive thread in it.
    {"Hung", [](test::PulseAudioDevice&) { return kSpeaker.suspend(true); }, [] { return kSpeaker.suspend(false); }},
};

class OutputLossTest : public SoundDevicesTest, public ::testing::WithParamInterface<OutputLoss> {};

TEST_P(OutputLossTest, IsReportedAndHeardAgainOnceTheSpeakerIsBack)
{
    connectInRoom();
    ASSERT_TRUE(test::waitFor([&] {
        const auto bot = network.master().station(QStringLiteral("EA1BOT"));
        return bot && bot->room == QStringLiteral("TEST");
    }));
    probe.reset();
    const auto heardWhileTalking = [&](int row) {
        pulse.startListening();
        EXPECT_TRUE(network.net().botTalk(0, 600ms));
        EXPECT_TRUE(test::waitFor([&] { return logRows() == row; }));
        test::processEventsFor(300);
        return loudSamples(pulse.stopListening());
    };
    // 600 ms of tone is 4800 samples, two thirds of them above half its level.
    EXPECT_GT(heardWhileTalking(1), 1600) << "heard before";

    ASSERT_TRUE(besideTheWindow([this] { return GetParam().lose(pulse); }));
    ASSERT_TRUE(network.net().botTalk(0, 600ms));
    ASSERT_TRUE(test::waitFor([&] { return logRows() == 2; }, 10000)) << "received and logged without a speaker";
    EXPECT_EQ(client->transmissionLog().topLevelItem(0)->text(1).trimmed(), QStringLiteral("EA1BOT"));
    ASSERT_TRUE(test::waitFor([&] { return !dialogs.shown.isEmpty(); }));
    EXPECT_EQ(dialogs.shown[0].kind, test::ScriptedDialogs::Shown::Error);
    EXPECT_EQ(dialogs.shown[0].text, client->texts()("AUDIO_OUTPUT_LOST"));

    // Missing for a while, through another transmission: told once, the tries go on quietly.
    ASSERT_TRUE(network.net().botTalk(0, 600ms));
    ASSERT_TRUE(test::waitFor([&] { return logRows() == 3; }, 10000));
    test::processEventsFor(1500);
    EXPECT_EQ(dialogs.shown.size(), 1);
    EXPECT_NE(toastText(), client->texts()("AUDIO_OUTPUT_BACK"));

    ASSERT_TRUE(besideTheWindow([this] { return GetParam().bringBack(); }));
    ASSERT_TRUE(test::waitFor([&] { return toastText() == client->texts()("AUDIO_OUTPUT_BACK"); }, 10000))
        << "told it is back";
    EXPECT_GT(heardWhileTalking(4), 1600) << "heard again";
    EXPECT_EQ(dialogs.shown.size(), 1);
    EXPECT_FALSE(quitStatus.has_value()) << "a lost output does not end the program";
}

INSTANTIATE_TEST_SUITE_P(Speaker, OutputLossTest, ::testing::ValuesIn(kOutputLosses),
                         [](const auto& info) { return std::string(info.param.name); });

// A headset plugged in: a new sink and source on the sound server, and the name ALSA knows it by
// (as a USB sound card gets one), added while the client runs.
TEST_F(SoundDevicesTest, ADevicePluggedInIsOfferedWhenTheSettingsTabOpens)
{
    GeneralPage& page = *client->feature<SettingsFeature>().page().general();
    const auto offers = [](QComboBox* chooser, const char* name) {
        for (int i = 0; i < chooser->count(); ++i) {
            if (chooser->itemText(i).endsWith(QLatin1Char(':') + QLatin1String(name)))
                return true;
        }
        return false;
    };
    ASSERT_FALSE(offers(page.inputChooser(), "headset"));
    const QString shownInput = page.inputChooser()->currentText();

    ASSERT_TRUE(besideTheWindow([] {
        bool ok = false;
        SinkModule::pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                          QStringLiteral("sink_name=headset format=s16le rate=8000 channels=1")}, &ok);
        return ok;
    }));
    QFile alsa(QFile::decodeName(qgetenv("ALSA_CONFIG_PATH")));
    ASSERT_TRUE(alsa.open(QIODevice::Append));
    alsa.write("pcm.headset { type pulse device headset }\n");
    alsa.close();

    client->window().selectTab(MainWindow::TabSettings);
    ASSERT_TRUE(test::waitFor([&] { return offers(page.inputChooser(), "headset") && offers(page.outputChooser(), "headset"); }, 10000))
        << "offered without a restart";
    EXPECT_EQ(page.inputChooser()->currentText(), shownInput) << "the chosen device stays chosen";
    EXPECT_TRUE(dialogs.shown.isEmpty());
}
