// SPDX-License-Identifier: GPL-3.0-or-later
// The receive path at work: a station of the local network talks at 50 frames per second for a
// minute, the client plays it into ALSA's file device (no sound card, no pacing), then stays
// connected and idle. Measures the receive thread's CPU per frame, the time from the master
// relaying a frame to the playback write returning, and the client's CPU while idle.
// Prints a Markdown table.
//
// Usage: bench_link [talk-seconds (60)] [idle-seconds (30)]
#include "ThreadCpuClock.h"
#include "audio/AudioSystem.h"
#include "audio/LevelMeter.h"
#include "audio/PaStream.h"
#include "link/RxVoice.h"
#include "link/ActivityState.h"
#include "link/ActivityTimer.h"
#include "link/LinkController.h"
#include "link/LinkSession.h"
#include "testnet/TestNetwork.h"
#include "testnet/Wire.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>
#include <algorithm>
#include <arpa/inet.h>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/time.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <pthread.h>
#include <random>
#include <sys/resource.h>
#include <unordered_map>

using namespace quokka;
using namespace std::chrono;

namespace {

using Clock = steady_clock;

// The first four samples of a frame: unique enough in noise to find the frame again.
std::uint64_t keyOf(const std::int16_t* samples)
{
    // The first sample ends up in the highest 16 bits. The cast to unsigned keeps a negative
    // sample from spreading its sign over the others: 1, 2, 3, -1 give 0x000100020003FFFF.
    std::uint64_t key = 0;
    for (int i = 0; i < 4; ++i)
        key = (key << 16) | std::uint16_t(samples[i]);
    return key;
}

double toSeconds(const timeval& t)
{
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

using quokka::bench::threadCpuSeconds;

// A sink that notes when each 20 ms frame was written, around the real PortAudio stream, and
// samples the receive thread's own CPU clock every 50 frames.
class TimedSink final : public PcmSink {
public:
    // One frame handed to the device: `key` finds the same frame in the master's record, and
    // `done` is when the write returned.
    struct Write {
        std::uint64_t key;
        Clock::time_point done;
    };
    // The thread's total CPU time once `frames` frames were recorded. Only differences between two
    // samples mean anything, as the total includes the thread's start.
    struct CpuSample {
        std::size_t frames;
        double seconds;
    };

    // Owns the stream but only refers to the two lists and the clock, which must outlive it. The
    // lists must arrive with their capacity reserved, because write() never grows them beyond it.
    TimedSink(std::unique_ptr<quokka::PaStream> stream, std::vector<Write>& writes, std::vector<CpuSample>& cpu,
              std::atomic<clockid_t>& threadClock)
        : stream_(std::move(stream)), writes_(writes), cpu_(cpu), threadClock_(threadClock)
    {
        // The clock is that of the thread running this constructor, so the sink must be built on
        // the receive thread, where openOutput is called. Main reads the idle cost through it.
        clockid_t id;
        if (pthread_getcpuclockid(pthread_self(), &id) == 0)
            threadClock_.store(id);
    }
    bool write(std::span<const std::int16_t> samples) override
    {
        // The device write comes first, so that the time noted below includes it.
        const bool ok = stream_->write(samples);
        // Blocks of other sizes are played but not recorded, as they are not single voice frames.
        // The capacity check keeps push_back from reallocating inside the measured path; once the
        // list is full, recording stops and playing goes on.
        if (samples.size() == 160 && writes_.size() < writes_.capacity()) {
            writes_.push_back({keyOf(samples.data()), Clock::now()});
            // Samples fall on frames 1, 51, 101 and so on. Starting at the first frame leaves the
            // cost of opening the device out of the per-frame figure.
            if (writes_.size() % 50 == 1 && cpu_.size() < cpu_.capacity())
                cpu_.push_back({writes_.size(), threadCpuSeconds()});
        }
        return ok;
    }
    std::uint64_t underflows() const override { return stream_->underflows(); }
    void stop() override { stream_->stop(); }
    ~TimedSink() override
    {
        // The stream still exists here, since members are destroyed after this body, so its final
        // count can be kept for the table after the sink is gone.
        if (underflows_)
            underflows_->store(stream_->underflows());
    }
    // `counter` must outlive the sink, which writes to it once, in its destructor.
    void reportUnderflowsTo(std::atomic<std::uint64_t>* counter) { underflows_ = counter; }

private:
    std::atomic<std::uint64_t>* underflows_ = nullptr;
    std::unique_ptr<quokka::PaStream> stream_;
    std::vector<Write>& writes_;
    std::vector<CpuSample>& cpu_;
    std::atomic<clockid_t>& threadClock_;
};

// Discards everything: RxVoice's own cost, without the device.
class NullSink final : public PcmSink {
public:
    // Reporting success keeps RxVoice on its normal path, as if a device had taken the frame.
    bool write(std::span<const std::int16_t>) override { return true; }
    std::uint64_t underflows() const override { return 0; }
    void stop() override {}
};

// Ignores every event, so the voice path alone is timed and not the reactions to it.
class Quiet final : public ReceiveEvents {
public:
    void audioOutputFailed(const QString&) override {}
    void newTalker(const QString&) override {}
    void transmissionEnded(const TransmissionEnd&) override {}
    void pingReceived() override {}
    void refused(int) override {}
};

// The floor under the receive thread's cost on this machine: another station of the room whose
// thread does nothing but wait for each frame and write it out, either to /dev/null or through a
// PortAudio stream on the same device as the client's.
class BareReceiver {
public:
    // Joins the room as a station of its own. The thread starts last, when the socket, the output
    // and the address it uses are all set.
    BareReceiver(const QHostAddress& master, const QString& call, const QString& room, bool throughPortAudio)
    {
        fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        // A receive waits at most 100 ms (100,000 µs), so the loop looks at stop_ again even when
        // nothing arrives. Without the timeout the join in the destructor could wait for ever.
        timeval wait{0, 100000};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        if (throughPortAudio) {
            QString error;
            stream_ = quokka::PaStream::openOutput(std::nullopt, &error);
        } else {
            sink_ = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        }
        to_.sin_family = AF_INET;
        to_.sin_port = htons(6667);
        to_.sin_addr.s_addr = htonl(master.toIPv4Address());
        send(testnet::Wire::login(call, "1234"));
        // The PONG names the room, so it is sent at once and not only in answer to the first PING.
        send(testnet::Wire::pong(call, room));
        thread_ = std::thread([this, call, room] { run(call, room); });
    }
    ~BareReceiver()
    {
        // The flag, then the join, then the closing: the thread uses the descriptors and the
        // stream until it has ended.
        stop_ = true;
        thread_.join();
        ::close(fd_);
        if (sink_ >= 0)
            ::close(sink_);
        if (stream_)
            stream_->stop();
    }
    // The readings are taken after the first and after the last frame, so n frames span n - 1
    // intervals: 3000 frames divide by 2999. The wake-ups between them count, the thread's start
    // does not. With fewer than two frames the result is 0. It may be called while the thread
    // runs.
    double microsecondsPerFrame() const
    {
        std::lock_guard lock(mutex_);
        return frames_ > 1 ? (lastCpu_ - firstCpu_) * 1e6 / double(frames_ - 1) : 0;
    }

private:
    void send(const QByteArray& d) { ::sendto(fd_, d.constData(), std::size_t(d.size()), 0, reinterpret_cast<sockaddr*>(&to_), sizeof to_); }
    void run(const QString& call, const QString& room)
    {
        char buffer[350];
        std::int16_t samples[160];
        while (!stop_) {
            // On a timeout n is -1, so neither branch below runs and the loop goes back to check
            // stop_.
            const ssize_t n = ::recvfrom(fd_, buffer, sizeof buffer, 0, nullptr, nullptr);
            // A voice datagram is 350 bytes: 30 of header, then 160 samples of 2 bytes each.
            if (n == 350 && std::memcmp(buffer, "DPCM", 4) == 0) {
                if (stream_) {
                    // The copy puts the samples in an array aligned for std::int16_t, which the
                    // byte buffer at offset 30 need not be.
                    std::memcpy(samples, buffer + 30, sizeof samples);
                    stream_->write(samples);
                } else {
                    [[maybe_unused]] const ssize_t w = ::write(sink_, buffer + 30, 320);
                }
                // Taken after the write, so the lock guards only the counters, which the main
                // thread reads through microsecondsPerFrame().
                std::lock_guard lock(mutex_);
                if (frames_++ == 0)
                    firstCpu_ = threadCpuSeconds();
                // Read on every frame, since any frame may be the last. The cost of reading the
                // clock is therefore part of this floor.
                lastCpu_ = threadCpuSeconds();
            } else if (n >= 4 && std::memcmp(buffer, "PING", 4) == 0) {
                send(testnet::Wire::pong(call, room));
            }
        }
    }

    int fd_ = -1;
    int sink_ = -1;
    std::unique_ptr<quokka::PaStream> stream_;
    sockaddr_in to_{};
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::size_t frames_ = 0;
    double firstCpu_ = 0;
    double lastCpu_ = 0;
    std::thread thread_;
};

// Unlike threadCpuSeconds(), this can read another thread's clock, but only while that thread
// lives. Main takes both idle readings before closeDown() for that reason.
double cpuSeconds(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// User and system time of the calling thread together; it must be called on the main thread to
// give the event loop's share.
double mainThreadCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return toSeconds(usage.ru_utime) + toSeconds(usage.ru_stime);
}

// Runs the event loop instead of sleeping, so the client's timers and queued signals on this
// thread go on working meanwhile.
void runFor(milliseconds duration)
{
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec();
}

// Polls about every 5 ms with the event loop running in between. The condition is tested before
// the deadline, so one that already holds succeeds whatever the timeout.
bool waitUntil(const std::function<bool()>& condition, milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (!condition()) {
        if (Clock::now() > deadline)
            return false;
        runFor(5ms);
    }
    return true;
}

// Mono 16-bit noise at 8 kHz. Noise makes the first four samples of each frame nearly unique,
// which keyOf() depends on: silence or a steady tone would give many frames the same key. The
// fixed seed gives the same file each time.
bool writeNoiseWav(const QString& path, int seconds)
{
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> sample(-12000, 12000);
    const quint32 samples = quint32(seconds) * 8000;
    QByteArray data(int(samples * 2), '\0');
    for (quint32 i = 0; i < samples; ++i)
        qToLittleEndian(std::int16_t(sample(random)), data.data() + 2 * i);
    QByteArray header(44, '\0');
    char* h = header.data();
    std::memcpy(h, "RIFF", 4);
    // A RIFF size leaves out the first 8 bytes of the file, hence 36 for the rest of the header.
    // For 10 s the data is 160,000 bytes and this field 160,036.
    qToLittleEndian(quint32(36 + data.size()), h + 4);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    qToLittleEndian(quint32(16), h + 16);
    // The format fields must agree with one another: PCM, one channel, 8000 samples a second, 8000
    // * 2 = 16000 bytes a second, 2 bytes per sample block, 16 bits.
    qToLittleEndian(quint16(1), h + 20);
    qToLittleEndian(quint16(1), h + 22);
    qToLittleEndian(quint32(8000), h + 24);
    qToLittleEndian(quint32(16000), h + 28);
    qToLittleEndian(quint16(2), h + 32);
    qToLittleEndian(quint16(16), h + 34);
    std::memcpy(h + 36, "data", 4);
    qToLittleEndian(quint32(data.size()), h + 40);
    QFile file(path);
    // A short write counts as a failure too, so a full disk does not leave a cut-off recording in
    // use.
    return file.open(QIODevice::WriteOnly) && file.write(header + data) == header.size() + data.size();
}

// Nearest rank; the sum before truncation stays below the count, so p = 1 gives the largest value
// and never runs past the end. With 3000 values, p = 0.99 gives int(2969.51), index 2969. An empty
// list gives 0.
double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::size_t(p * double(values.size() - 1) + 0.5)];
}

// RxVoice alone, frame after frame from memory into a sink that discards.
double rxVoiceMicroseconds()
{
    ActivityState activity;
    LevelMeter meter;
    std::atomic<bool> muted{false};
    Quiet events;
    NullSink sink;
    RxVoice voice({activity, meter, muted, events, {}, [] { return QStringLiteral("TEST"); }, false, 60}, sink);
    voice.begin();
    testnet::DpcmFrame f;
    f.call = "EA1BOT";
    f.room = "TEST";
    f.session = 7;
    f.pcm = QByteArray(320, '\x11');
    const QByteArray bytes = testnet::Wire::dpcm(f);
    // The datagram is built and classified once, before the clock starts, so the loop times
    // handle() alone.
    const InboundDatagram in = Datagrams::classify(std::span<const char>(bytes.constData(), 350));
    constexpr int kFrames = 200000;
    const auto start = Clock::now();
    for (int i = 0; i < kFrames; ++i)
        voice.handle(in);
    return double(duration_cast<nanoseconds>(Clock::now() - start).count()) / 1000.0 / kFrames;
}

// One 20 ms frame written to the same device, frame after frame, without the network.
double deviceWriteMicroseconds()
{
    QString error;
    auto stream = quokka::PaStream::openOutput(std::nullopt, &error);
    // Without a device the result is 0, which the table then prints as the figure.
    if (!stream)
        return 0;
    const std::vector<std::int16_t> frame(160, 1000);
    // 20,000 frames are 400 s of sound. That is quick only on a device that does not pace its
    // writes, so main calls this for the file device alone.
    constexpr int kFrames = 20000;
    const double start = threadCpuSeconds();
    for (int i = 0; i < kFrames; ++i)
        stream->write(frame);
    return (threadCpuSeconds() - start) * 1e6 / kFrames;
}

} // namespace

int main(int argc, char** argv)
{
    // Both arguments are at least 1, also when atoi finds no number, because the durations are
    // used as divisors and file lengths below.
    const int talkSeconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    const int idleSeconds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 30;

    QTemporaryDir dir;
    // ALSA's file device writing to /dev/null (its disk writes are no part of the client's cost),
    // unless the caller points ALSA elsewhere (a paced PulseAudio sink shows underflows).
    const bool fileDevice = !qEnvironmentVariableIsSet("ALSA_CONFIG_PATH");
    // The environment must be in place before AudioSystem is built, as PortAudio opens ALSA's
    // configuration when it starts.
    if (fileDevice) {
        qputenv("ALSA_CONFIG_PATH", QUOKKA_ASOUND_FILE_CONF);
        qputenv("AUDIO_TEST_OUT", "/dev/null");
    }
    qputenv("AUDIO_TEST_IN", "/dev/zero");
    QCoreApplication app(argc, argv);
    AudioSystem audio;
    if (!audio.ok()) {
        std::fprintf(stderr, "PortAudio: %s\n", qPrintable(audio.error()));
        return 1;
    }

    const QString wav = dir.filePath("noise.wav");
    // Ten seconds longer than the talk, so the station does not reach the end of the recording
    // while it speaks.
    if (!writeNoiseWav(wav, talkSeconds + 10))
        return 1;
    testnet::TestNetworkConfig config = testnet::TestNetworkConfig::onBlock(testnet::LoopbackBlock::unique("bench_link"));
    // The bot's own first talk is an hour off, so with usual durations the one transmission
    // measured is the one started by botTalk().
    config.bots.push_back({.call = "EA1BOT", .dmrId = 2140001, .room = "TEST", .firstTalk = hours(1), .wavFile = wav});
    testnet::TestNetwork net(config);
    testnet::MasterControl& master = net.master(0);

    ActivityState activity;
    LevelMeter meter;
    ActivityTimer activityTimer(activity, meter);
    LinkController link(activityTimer, meter);
    std::vector<TimedSink::Write> writes;
    // Room for 60 frames a second where 50 come, plus 1000: a 60 s talk has 3000 frames and 4600
    // places. TimedSink stops recording at the capacity, so a smaller reserve would cut the
    // measurement short.
    writes.reserve(std::size_t(talkSeconds) * 60 + 1000);
    std::atomic<std::uint64_t> underflows{0};
    std::vector<TimedSink::CpuSample> cpu;
    // One place for every 50 frames, with two to spare for the sample at frame 1 and the rounding
    // down.
    cpu.reserve(writes.capacity() / 50 + 2);
    // Zero means that no sink has been built yet; main waits for another value before it uses the
    // clock.
    std::atomic<clockid_t> receiveThreadClock{0};
    ReceiveWorker::Options options;
    // Called when the receiver opens its output. It captures main's locals by reference, so they
    // must live until the link is closed down. A null result passes the failure on, with the text
    // already in `error`.
    options.openOutput = [&](QString* error) -> std::unique_ptr<PcmSink> {
        auto stream = quokka::PaStream::openOutput(std::nullopt, error);
        if (!stream)
            return nullptr;
        auto sink = std::make_unique<TimedSink>(std::move(stream), writes, cpu, receiveThreadClock);
        sink->reportUnderflowsTo(&underflows);
        return sink;
    };
    link.setReceiveOptions(options);
    link.setIdentity({"NOCALL", "1234", "", 0});
    link.setMaster(master.address().toString());
    link.setRoomBox([] { return QStringLiteral("TEST"); });
    activityTimer.start();
    link.connectToMaster();
    // The master learns the client's room from the PONG to its first PING.
    if (!waitUntil([&] { const auto s = master.station("NOCALL"); return s && s->room == "TEST" && net.botLoggedIn(0); }, seconds(15))) {
        std::fprintf(stderr, "the client did not join the room\n");
        return 1;
    }

    // Both floors run at the same time as the client, in the same room and on the same frames, so
    // the load of the machine weighs on all three alike.
    BareReceiver baseline(master.address(), "EA9BASE", "TEST", false);
    BareReceiver deviceBaseline(master.address(), "EA9DEV", "TEST", true);
    for (const char* call : {"EA9BASE", "EA9DEV"}) {
        if (!waitUntil([&] { const auto s = master.station(call); return s && s->room == "TEST"; }, seconds(15)))
            return 1;
    }

    // Talking.
    if (!net.botTalk(0, seconds(talkSeconds)))
        return 1;
    // The talk makes the client open its output, which builds the TimedSink and stores the clock.
    // Without it the idle readings below would have no thread to look at.
    if (!waitUntil([&] { return receiveThreadClock.load() != 0; }, seconds(5)))
        return 1;
    waitUntil([&] { return net.botTransmissions(0) == 1; }, seconds(talkSeconds + 10));
    // Gives the last frames time to be played before they are counted.
    runFor(200ms);
    const std::size_t talkFrames = writes.size();

    // Connected and idle: the receive thread waiting, the activity timer, the watchdog, PINGs.
    const double idleRx0 = cpuSeconds(receiveThreadClock.load());
    // The idle cost is split over two threads: this one runs the event loop, and the receive
    // thread's clock is read from outside.
    const double idleMain0 = mainThreadCpuSeconds();
    const auto idleStart = Clock::now();
    runFor(seconds(idleSeconds));
    // The time that really passed, since the event loop may return a little later than asked.
    const double idleWall = double(duration_cast<microseconds>(Clock::now() - idleStart).count()) / 1e6;
    const double idleRxCpu = cpuSeconds(receiveThreadClock.load()) - idleRx0;
    const double idleMainCpu = mainThreadCpuSeconds() - idleMain0;
    const double idleCpu = idleRxCpu + idleMainCpu;
    link.closeDown();

    // Master relayed a frame -> playback write returned.
    std::unordered_map<std::uint64_t, Clock::time_point> relayed;
    // Frames are told apart by the sending port, so other stations' datagrams in the master's
    // record are left out.
    const quint16 botPort = master.station("EA1BOT")->port;
    for (const auto& d : master.received().all()) {
        if (d.senderPort == botPort && d.startsWith("DPCM") && d.data.size() == 350) {
            std::int16_t first[4];
            for (int i = 0; i < 4; ++i)
                first[i] = qFromLittleEndian<std::int16_t>(d.data.constData() + 30 + 2 * i);
            // emplace keeps the first entry, so if two frames shared a key the earlier time would
            // stand.
            relayed.emplace(keyOf(first), d.at);
        }
    }
    std::vector<double> latencyMs;
    for (const auto& w : writes) {
        // A written block without a counterpart in the record is skipped. The table prints both
        // counts, so a gap between played and matched frames shows.
        const auto it = relayed.find(w.key);
        if (it != relayed.end())
            latencyMs.push_back(double(duration_cast<nanoseconds>(w.done - it->second).count()) / 1e6);
    }

    // The difference between the last and the first sample over the frames between them: samples
    // at frames 1 and 2951 that lie 29.5 ms apart give 10 µs. At least 51 recorded frames are
    // needed for a second sample; with fewer the figure stays 0.
    double perFrameUs = 0;
    if (cpu.size() >= 2)
        perFrameUs = (cpu.back().seconds - cpu.front().seconds) * 1e6 / double(cpu.back().frames - cpu.front().frames);
    std::printf("### Receive path (a station talking %d s at 50 frames/s, played into %s, then %d s connected and idle)\n\n",
                talkSeconds, fileDevice ? "ALSA's file device on /dev/null" : "the ALSA device configured by the caller",
                idleSeconds);
    std::printf("| measure | value | goal |\n|---|---|---|\n");
    std::printf("| frames played / matched to the master's relay | %zu / %zu | — |\n", talkFrames, latencyMs.size());
    std::printf("| CPU per received frame, receive thread (receive, dispatch, play, meter) | %.1f µs | ≤ 20 µs |\n", perFrameUs);
    std::printf("| floor in the same run: a bare thread woken per frame, recvfrom and a 320-byte write to /dev/null | %.1f µs | — |\n",
                baseline.microsecondsPerFrame());
    std::printf("| floor in the same run: a bare thread woken per frame, recvfrom and a PortAudio write to the same device | %.1f µs | — |\n",
                deviceBaseline.microsecondsPerFrame());
    // Measured here, on the main thread after the link is closed, so that it does not disturb the
    // live figures.
    std::printf("| CPU per frame of the voice path alone, no device | %.2f µs | — |\n", rxVoiceMicroseconds());
    if (fileDevice)
        std::printf("| CPU per frame of the PortAudio write alone, same device | %.1f µs | — |\n", deviceWriteMicroseconds());
    std::printf("| master relays -> playback write returns, p50 | %.3f ms | — |\n", percentile(latencyMs, 0.5));
    std::printf("| master relays -> playback write returns, p99 | %.3f ms | < 1 ms |\n", percentile(latencyMs, 0.99));
    std::printf("| master relays -> playback write returns, max | %.3f ms | — |\n", percentile(latencyMs, 1.0));
    std::printf("| output underflows (the device ran dry) | %llu | 0 |\n", (unsigned long long)underflows.load());
    // CPU time over wall time: 0.06 s in 30 s is 0.2 % of one core.
    std::printf("| CPU connected and idle (receive thread + event loop) | %.3f %% of a core | < 0.5 %% |\n\n",
                idleCpu / idleWall * 100.0);
    std::printf("A thread woken for every frame pays the machine's cost of waking it, whatever it then does: the bare\n"
                "threads above pay it too, and on a virtual machine it can exceed the goal by itself. What the client\n"
                "adds is its distance to the PortAudio floor, and its instruction count (next table).\n\n");
    // Goes to stderr so that stdout holds only the report and can be redirected into a document.
    std::fprintf(stderr, "idle: receive thread %.3f %%, event loop %.3f %%\n", idleRxCpu / idleWall * 100.0, idleMainCpu / idleWall * 100.0);
    return 0;
}
