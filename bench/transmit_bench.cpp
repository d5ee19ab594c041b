// SPDX-License-Identifier: GPL-3.0-or-later
// The transmit path, measured on the real pieces: the VOX/serial capture loop, push-to-talk, the
// link session and its socket.
//  1. CPU per captured-and-sent frame: the loop fed by a source that never waits, sending every
//     frame to a loopback socket; the capture thread's own CPU time, against the bare send.
//  2. Jitter of the send interval: capture paced in real time by a private PulseAudio, a local
//     master timing every voice frame it receives; the client's paced reads against the same
//     inputs read as they come.
//  3. Resident memory over a long VOX session (talk and pauses, recording off): ten minutes of
//     frames pushed through unpaced, so every allocation per frame or per transmission shows.
// Usage: bench_transmit [jitter-seconds (60)] [vox-minutes (10)]. Prints Markdown tables.
#include "ThreadCpuClock.h"
#include "UnpacedInput.h"
#include "audio/LevelMeter.h"
#include "audio/PaStream.h"
#include "audio/PulseAudioDevice.h"
#include "transmit/PushToTalk.h"
#include "audio/Recorder.h"
#include "transmit/CaptureInput.h"
#include "transmit/SessionCaptureWorker.h"
#include "config/Settings.h"
#include "link/ActivityTimer.h"
#include "link/LinkSession.h"
#include "testnet/LoopbackBlock.h"
#include "testnet/TestNetwork.h"
#include "testnet/Wire.h"

#include <QCoreApplication>
#include <QThread>
#include <QUdpSocket>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using namespace quokka;
using namespace std::chrono_literals;

namespace {

using bench::UnpacedInput;

double threadCpuNs() { return quokka::bench::threadCpuSeconds() * 1e9; }

long residentKb()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::size_t(p * double(values.size() - 1) + 0.5)];
}

// Frames as fast as the loop asks: `talkFrames` loud, `pauseFrames` quiet, over and over, for
// `total` frames, then the end of the input (the loop stops). The capture thread's CPU time is taken
// between its first and its last read and left in `cpuNsPerFrame`.
class InstantSource final : public PcmSource {
public:
    InstantSource(long total, int talkFrames, int pauseFrames, std::atomic<bool>& finished, double& cpuNsPerFrame)
        : total_(total), talk_(talkFrames), pause_(pauseFrames), finished_(finished), cpuNsPerFrame_(cpuNsPerFrame)
    {
        for (std::size_t i = 0; i < loud_.size(); ++i)
            loud_[i] = std::int16_t(8000 * std::sin(2 * 3.14159265 * 440 * double(i) / 8000));
    }
    bool read(std::span<std::int16_t> samples) override
    {
        if (read_ == 1)
            cpuStart_ = threadCpuNs();
        if (read_ >= total_) {
            cpuNsPerFrame_ = (threadCpuNs() - cpuStart_) / double(total_ - 1);
            finished_.store(true);
            return false;
        }
        const long cycle = talk_ + pause_;
        const bool loud = pause_ == 0 || (read_ % cycle) < talk_;
        std::copy_n(loud ? loud_.begin() : quiet_.begin(), samples.size(), samples.begin());
        ++read_;
        return true;
    }
    void stop() override {}

private:
    long total_;
    long talk_;
    long pause_;
    std::atomic<bool>& finished_;
    double& cpuNsPerFrame_;
    long read_ = 0;
    double cpuStart_ = 0;
    std::array<std::int16_t, 160> loud_{};
    std::array<std::int16_t, 160> quiet_{};
};

// Push-to-talk and everything it needs, as the client wires them.
struct TransmitSide {
    explicit TransmitSide(const QString& rxCtrl)
    {
        Settings settings;
        settings.callsign = QStringLiteral("LU1ABC");
        settings.rxControl = rxCtrl;
        ptt.applySettings(settings);
        activity.setConnected(true);
        timer.changeStatus(ActivityStatus::Idle);
    }
    ActivityState activity;
    LevelMeter meter;
    ActivityTimer timer{activity, meter};
    Recorder recorder;
    PushToTalk ptt{timer, [] { return QStringLiteral("TEST"); }};
};

LinkIdentity identity()
{
    return {QStringLiteral("LU1ABC"), QStringLiteral("4321"), QStringLiteral("bench"), 2140001};
}

void runUntil(const std::atomic<bool>& finished)
{
    while (!finished.load()) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    QCoreApplication::processEvents();
}

struct CpuResult {
    double loopNs;
    double recordingNs;
    double sendNs;
};

double loopCpu(quint16 port, bool recording, long frames)
{
    TransmitSide side(QStringLiteral("VOX"));
    if (recording)
        side.recorder.start();
    LinkSession session(identity(), QHostAddress::LocalHost, QStringLiteral("TEST"), port);
    std::atomic<bool> finished{false};
    double cpuNsPerFrame = 0;
    SessionCaptureWorker::Options options;
    options.trigger = SessionCaptureWorker::Trigger::Vox;
    options.input.opener = [&](QString*) {
        return std::make_unique<InstantSource>(frames, 1, 0, finished, cpuNsPerFrame);
    };
    {
        SessionCaptureWorker worker(session, {side.ptt, side.activity, side.meter, side.recorder, nullptr}, options);
        runUntil(finished);
    }
    return cpuNsPerFrame;
}

double sendCpu(quint16 port, long frames)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::array<char, 350> datagram{};
    const double start = threadCpuNs();
    for (long i = 0; i < frames; ++i)
        ::sendto(fd, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    const double ns = (threadCpuNs() - start) / double(frames);
    ::close(fd);
    return ns;
}

CpuResult measureCpu()
{
    // A socket nobody reads: the kernel drops what overflows it, as a busy master would not.
    QUdpSocket sink;
    sink.bind(QHostAddress::LocalHost, 0);
    constexpr long kFrames = 100000;
    // The best of three runs each: the machine is shared, and interference only adds.
    CpuResult result{1e18, 1e18, 1e18};
    for (int run = 0; run < 3; ++run) {
        result.sendNs = std::min(result.sendNs, sendCpu(sink.localPort(), kFrames));
        result.loopNs = std::min(result.loopNs, loopCpu(sink.localPort(), false, kFrames));
        result.recordingNs = std::min(result.recordingNs, loopCpu(sink.localPort(), true, kFrames));
    }
    return result;
}

// How the capture input is opened: the period PortAudio hands over at once (0: as the client opens
// it), the device buffer, and whether the loop paces its reads.
struct InputShape {
    const char* name;
    unsigned long framesPerBuffer;
    double latencySeconds;
    bool paced;
};

struct JitterResult {
    std::size_t frames;
    double p50, p99, max;
    double cpuPercent;
};

JitterResult measureJitter(testnet::TestNetwork& net, const InputShape& shape, int seconds)
{
    testnet::MasterControl& master = net.master(0);
    master.clearReceived();
    // A serial trigger without a port: nothing unkeys the button's transmission while silence is captured.
    TransmitSide side(QStringLiteral("Serial CD"));
    LinkSession session(identity(), net.config().masters.at(0).address, QStringLiteral("TEST"));
    SessionCaptureWorker::Options options;
    options.trigger = SessionCaptureWorker::Trigger::SerialCd;
    options.input.opener = [shape](QString* error) -> std::unique_ptr<PcmSource> {
        std::unique_ptr<PcmSource> input;
        if (shape.framesPerBuffer == 0) {
            input = CaptureInput{}.open(error); // the client's own input
        } else {
            quokka::PaStream::Params params;
            params.direction = quokka::PaStream::Direction::Input;
            params.framesPerBuffer = shape.framesPerBuffer;
            params.suggestedLatency = shape.latencySeconds;
            input = quokka::PaStream::open(params, error);
        }
        if (input && !shape.paced)
            return std::make_unique<UnpacedInput>(std::move(input));
        return input;
    };
    const double cpuStart = double(std::clock());
    {
        SessionCaptureWorker worker(session, {side.ptt, side.activity, side.meter, side.recorder, nullptr}, options);
        side.ptt.toggleTransmission();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds) + 1s;
        while (std::chrono::steady_clock::now() < end) {
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
        side.ptt.release();
        session.requestStop();
    }
    const double cpuSeconds = (double(std::clock()) - cpuStart) / CLOCKS_PER_SEC;

    std::vector<std::chrono::steady_clock::time_point> arrivals;
    for (const auto& d : master.received().all()) {
        const auto frame = testnet::Wire::parseDpcm(d.data);
        if (frame && frame->type == testnet::DpcmFrame::kVoice)
            arrivals.push_back(d.at);
    }
    // The first second is the stream settling; the minute after it is measured.
    std::vector<double> intervals;
    for (std::size_t i = 51; i < arrivals.size(); ++i)
        intervals.push_back(std::chrono::duration<double, std::milli>(arrivals[i] - arrivals[i - 1]).count());
    return {arrivals.size(), percentile(intervals, 0.5), percentile(intervals, 0.99),
            intervals.empty() ? 0 : *std::max_element(intervals.begin(), intervals.end()),
            100.0 * cpuSeconds / (seconds + 1)};
}

struct MemoryResult {
    long frames;
    long transmissions;
    long warmKb;
    long endKb;
};

MemoryResult measureMemory(int minutes)
{
    QUdpSocket sink;
    sink.bind(QHostAddress::LocalHost, 0);
    TransmitSide side(QStringLiteral("VOX"));
    LinkSession session(identity(), QHostAddress::LocalHost, QStringLiteral("TEST"), sink.localPort());
    const long frames = long(minutes) * 60 * 50;
    constexpr int kTalk = 150;  // 3 s talk
    constexpr int kPause = 100; // 2 s pause: longer than the 1 s hang time, so each burst is a transmission
    long transmissions = 0;
    QObject::connect(&side.ptt, &PushToTalk::transmissionEnded, [&] { ++transmissions; });

    // Warm-up: one short session, so the loop's one-time allocations are counted before.
    long warmKb = 0;
    for (const long total : {long(kTalk + kPause) * 4, frames}) {
        std::atomic<bool> finished{false};
        double unused = 0;
        SessionCaptureWorker::Options options;
        options.trigger = SessionCaptureWorker::Trigger::Vox;
        options.input.opener = [&](QString*) {
            return std::make_unique<InstantSource>(total, kTalk, kPause, finished, unused);
        };
        {
            SessionCaptureWorker worker(session, {side.ptt, side.activity, side.meter, side.recorder, nullptr}, options);
            runUntil(finished);
        }
        QCoreApplication::processEvents();
        if (warmKb == 0) {
            warmKb = residentKb();
            transmissions = 0;
        }
    }
    return {frames, transmissions, warmKb, residentKb()};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int jitterSeconds = argc > 1 ? std::atoi(argv[1]) : 60;
    const int voxMinutes = argc > 2 ? std::atoi(argv[2]) : 10;

    std::printf("### Transmit path\n\n");
    const CpuResult cpu = measureCpu();
    std::printf("CPU of the capture thread per frame (VOX decision, meter, frame built and sent to a loopback "
                "socket), 100 000 frames from a source that never waits, best of three runs:\n\n");
    std::printf("| measure | CPU per frame | goal |\n|---|---|---|\n");
    std::printf("| capture loop, transmitting | %.2f µs | ≤ 20 µs |\n", cpu.loopNs / 1000);
    std::printf("| capture loop, transmitting and recording | %.2f µs | ≤ 20 µs |\n", cpu.recordingNs / 1000);
    std::printf("| baseline: the bare 350-byte `sendto` alone | %.2f µs | — |\n", cpu.sendNs / 1000);
    std::printf("| loop / baseline | %.2f× | — |\n\n", cpu.loopNs / cpu.sendNs);

    const MemoryResult memory = measureMemory(voxMinutes);
    std::printf("Resident memory over a VOX session of %d minutes of frames (3 s talk, 2 s pause; %ld frames, "
                "%ld transmissions), recording off, pushed through unpaced:\n\n",
                voxMinutes, memory.frames, memory.transmissions);
    std::printf("| resident after warm-up | resident at the end | growth |\n|---|---|---|\n");
    std::printf("| %ld kB | %ld kB | %+ld kB |\n\n", memory.warmKb, memory.endKb, memory.endKb - memory.warmKb);
    std::printf("The recording buffer is apart from this: 320 bytes per frame and path, 0.96 MB per minute of one "
                "path (captured or received), held in 80 kB blocks.\n\n");

    test::PulseAudioDevice pulse;
    if (!pulse.ok()) {
        std::printf("Send-interval jitter: not measured (%s).\n\n", qPrintable(pulse.whyNot()));
        return 0;
    }
    testnet::TestNetwork net(testnet::TestNetworkConfig::onBlock(testnet::LoopbackBlock::unique("bench_transmit")));
    std::printf("Interval between voice frames as the local master receives them, capture paced by a private "
                "PulseAudio (8 kHz null sinks), %d s after a settling second (goal for the client: p99 ≤ 21 ms):\n\n", jitterSeconds);
    std::printf("| sound input | frames | p50 | p99 | max | process CPU |\n|---|---|---|---|---|---|\n");
    const InputShape shapes[] = {
        {"the client's: 160-frame periods in a 1120-frame device buffer, paced", 0, 0, true},
        {"before pacing: the same input, read as it comes", 0, 0, false},
        {"paced, 1120-frame periods (handed over 140 ms at a time)", quokka::PaStream::kInputFrames, 0, true},
        {"comparison: 1120-frame periods read as they come", quokka::PaStream::kInputFrames, 0, false},
        {"comparison: 160-frame periods in the device's default buffer, read as they come", 160, 0, false},
    };
    for (const InputShape& shape : shapes) {
        const JitterResult j = measureJitter(net, shape, jitterSeconds);
        std::printf("| %s | %zu | %.1f ms | %.1f ms | %.1f ms | %.1f %% |\n", shape.name, j.frames, j.p50, j.p99, j.max,
                    j.cpuPercent);
    }
    std::printf("\n");
    return 0;
}
