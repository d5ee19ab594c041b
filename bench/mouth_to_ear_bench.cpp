// SPDX-License-Identifier: GPL-3.0-or-later
// Mouth to ear: a click spoken into the sending client's sound input to the moment it leaves the
// receiving client's sound output, through a local master with a chosen link impairment.
//
// One private PulseAudio holds both ends as the two channels of one stereo sink: the sender
// captures the left channel's sink (`mic`), the receiver plays into the right one's (`spk`), and
// one recording of the stereo monitor shows each click twice on the same sample clock. The sender
// is the client's capture loop and link session; the receiver is the client's whole link
// (LinkController with its default sound output), so the bench follows whatever the receive side
// becomes.
// The client's paced capture is measured against the same input read as it comes.
// Usage: bench_mouth_to_ear [profile (lan)] [clicks per run (5)] [runs (5)]. Prints a Markdown table.
#include "UnpacedInput.h"
#include "audio/LevelMeter.h"
#include "audio/PulseAudioDevice.h"
#include "audio/Recorder.h"
#include "config/Settings.h"
#include "link/ActivityTimer.h"
#include "link/LinkController.h"
#include "link/LinkSession.h"
#include "transmit/PushToTalk.h"
#include "transmit/CaptureInput.h"
#include "transmit/SessionCaptureWorker.h"
#include "testnet/LinkImpairment.h"
#include "testnet/LoopbackBlock.h"
#include "testnet/TestNetwork.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace quokka;
using namespace std::chrono;
using namespace std::chrono_literals;

namespace {

using bench::UnpacedInput;

constexpr int kRate = 8000;
// Not a whole number of frames: the clicks fall at every point of a frame.
constexpr int kClickGapMs = 1013;
constexpr int kThreshold = 8000;

bool runUntil(const std::function<bool()>& done, milliseconds timeout)
{
    const auto end = steady_clock::now() + timeout;
    while (steady_clock::now() < end) {
        QCoreApplication::processEvents();
        if (done())
            return true;
        QThread::msleep(5);
    }
    return done();
}

void runFor(milliseconds duration)
{
    runUntil([] { return false; }, duration);
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::size_t(p * double(values.size() - 1) + 0.5)];
}

// The onsets (sample index) of every click in one channel of an interleaved stereo recording; a
// click is a sample above the threshold after at least half a gap of quiet.
std::vector<long> onsets(const std::vector<std::int16_t>& stereo, int channel)
{
    std::vector<long> found;
    long quietSince = -kRate;
    for (std::size_t i = std::size_t(channel); i < stereo.size(); i += 2) {
        const long at = long(i / 2);
        if (std::abs(int(stereo[i])) > kThreshold) {
            if (at - quietSince > kRate * kClickGapMs / 2000)
                found.push_back(at);
            quietSince = at;
        }
    }
    return found;
}

// One click about every second: 5 ms of a loud 1 kHz burst, then silence.
std::vector<std::int16_t> clicks(int count)
{
    std::vector<std::int16_t> samples;
    for (int c = 0; c < count; ++c) {
        // A burst that starts at a crest, so its first sample already crosses the threshold.
        for (int i = 0; i < kRate * 5 / 1000; ++i)
            samples.push_back(std::int16_t(20000 * std::cos(2.0 * 3.14159265358979 * 1000 * double(i) / kRate)));
        const auto rest = test::PulseAudioDevice::silence(kClickGapMs - 5);
        samples.insert(samples.end(), rest.begin(), rest.end());
    }
    return samples;
}

// One run: a fresh sound server, network and pair of clients; the delay of each click heard.
// Within a run every click takes the same time (both ends share one sample clock and nothing
// resamples); what differs between runs is how full the streams' buffers settle at the start.
std::optional<std::vector<double>> measureRun(const testnet::LinkImpairment& profile, int clickCount, bool paced)
{
    test::PulseAudioDevice pulse(test::PulseAudioDevice::Layout::OneTimeLine);
    if (!pulse.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(pulse.whyNot()));
        return std::nullopt;
    }
    testnet::TestNetwork net(testnet::TestNetworkConfig::onBlock(testnet::LoopbackBlock::unique("bench_mouth_to_ear")));
    testnet::MasterControl& master = net.master(0);
    master.setImpairment(profile);

    // The receiving client.
    ActivityState rxActivity;
    LevelMeter rxMeter;
    ActivityTimer rxTimer(rxActivity, rxMeter);
    LinkController link(rxTimer, rxMeter);
    link.setIdentity({QStringLiteral("EA9EAR"), QStringLiteral("1234"), QString(), 0});
    link.setMaster(master.address().toString());
    link.setRoomBox([] { return QStringLiteral("TEST"); });
    rxTimer.start();
    link.connectToMaster();

    // The sending client: its capture loop on the default input, keyed by the button and held by a
    // serial trigger without a port (nothing unkeys it while the pauses are captured).
    Settings settings;
    settings.callsign = QStringLiteral("LU1ABC");
    settings.rxControl = QStringLiteral("Serial CD");
    ActivityState txActivity;
    LevelMeter txMeter;
    ActivityTimer txTimer(txActivity, txMeter);
    txActivity.setConnected(true);
    txTimer.changeStatus(ActivityStatus::Idle);
    Recorder recorder;
    PushToTalk ptt(txTimer, [] { return QStringLiteral("TEST"); });
    ptt.applySettings(settings);
    LinkSession session({QStringLiteral("LU1ABC"), QStringLiteral("4321"), QStringLiteral("bench"), 2140001},
                        master.address(), QStringLiteral("TEST"));
    session.login();
    session.pong();
    const bool joined = runUntil([&] {
        const auto ear = master.station(QStringLiteral("EA9EAR"));
        const auto mouth = master.station(QStringLiteral("LU1ABC"));
        return ear && ear->room == QLatin1String("TEST") && mouth && mouth->room == QLatin1String("TEST");
    }, 15s);
    if (!joined) {
        std::fprintf(stderr, "the two clients did not meet in room TEST\n");
        return std::nullopt;
    }

    SessionCaptureWorker::Options options;
    options.trigger = SessionCaptureWorker::Trigger::SerialCd;
    if (!paced) {
        options.input.opener = [](QString* error) -> std::unique_ptr<PcmSource> {
            std::unique_ptr<PcmSource> input = CaptureInput{}.open(error);
            return input ? std::make_unique<UnpacedInput>(std::move(input)) : nullptr;
        };
    }
    std::vector<double> delaysMs;
    {
        SessionCaptureWorker worker(session, {ptt, txActivity, txMeter, recorder, nullptr}, options);
        ptt.toggleTransmission();
        pulse.startListening(QStringLiteral("both.monitor"), 2);
        runFor(1500ms); // the streams settle, the receiver's playback starts
        pulse.speak(clicks(clickCount));
        pulse.waitSpoken(clickCount * kClickGapMs + 10000);
        runFor(1000ms);
        const std::vector<std::int16_t> heard = pulse.stopListening();
        ptt.release();
        session.requestStop();

        const std::vector<long> spoken = onsets(heard, 0);
        const std::vector<long> played = onsets(heard, 1);
        // Each spoken click pairs with the first played onset after it, within the gap.
        for (const long at : spoken) {
            const auto it = std::lower_bound(played.begin(), played.end(), at);
            if (it != played.end() && *it - at < kRate * kClickGapMs / 1000)
                delaysMs.push_back(double(*it - at) * 1000.0 / kRate);
        }
    }
    link.closeDown();
    return delaysMs;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString profileName = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("lan");
    const int clickCount = argc > 2 ? std::atoi(argv[2]) : 5;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 5;
    const std::optional<testnet::LinkImpairment> profile = testnet::LinkImpairment::profile(profileName);
    if (!profile) {
        std::fprintf(stderr, "no link profile %s\n", qPrintable(profileName));
        return 1;
    }
    std::printf("### Mouth to ear (bench_mouth_to_ear)\n\n");
    std::printf("Mouth to ear on the `%s` profile: a click spoken into the sending client's input to the moment it "
                "leaves the receiving client's output, on one stereo recording of both ends (PulseAudio's clock); "
                "%d runs of %d clicks, each run with a fresh sound server, network and clients:\n\n",
                qPrintable(profileName), runs, clickCount);
    std::printf("| sender | clicks heard / spoken | best run | median run | worst run | goal |\n|---|---|---|---|---|---|\n");
    const struct {
        const char* name;
        bool paced;
    } senders[] = {{"the client's paced capture", true}, {"before pacing: the input read as it comes", false}};
    for (const auto& sender : senders) {
        std::vector<double> all;
        std::vector<double> runMedians;
        for (int run = 0; run < runs; ++run) {
            const std::optional<std::vector<double>> delays = measureRun(*profile, clickCount, sender.paced);
            if (!delays) {
                std::printf("\nMouth to ear: not measured.\n\n");
                return 0;
            }
            if (qEnvironmentVariableIsSet("MOUTH_TO_EAR_TRACE")) {
                for (const double d : *delays)
                    std::fprintf(stderr, "%s run %d: %.1f ms\n", sender.name, run, d);
            }
            all.insert(all.end(), delays->begin(), delays->end());
            if (!delays->empty())
                runMedians.push_back(percentile(*delays, 0.5));
        }
        std::sort(runMedians.begin(), runMedians.end());
        std::printf("| %s | %zu / %d | %.1f ms | %.1f ms | %.1f ms | ≤ 90 ms |\n", sender.name, all.size(),
                    clickCount * runs, runMedians.empty() ? 0.0 : runMedians.front(), percentile(runMedians, 0.5),
                    runMedians.empty() ? 0.0 : runMedians.back());
    }
    std::printf("\n");
    return 0;
}
