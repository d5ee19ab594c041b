// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/AudioSystem.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <cstdint>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <memory>
#include <sys/prctl.h>
#include <unistd.h>
#include <vector>

namespace quokka::test {

// A private PulseAudio daemon for one test program: two 8 kHz mono null sinks, `spk` (the default
// output) and `mic` (whose monitor is the default input), and an ALSA configuration that routes
// every PCM to it. Blocking reads and writes are paced at real time, as on a sound card, and stay
// bit-exact. Set up before PortAudio starts.
//
// Under CTest the daemon is the `pulseaudio` fixture's (tests/support/pulse-fixture.sh), named by
// QUOKKA_TEST_PULSE_DIR and started before the program, so no daemon is forked from a program
// whose threads run (ThreadSanitizer cannot follow that). A program run by hand starts its own,
// which dies with it.
//
// What the client captures is fed with `speak` (played into `mic`); what it plays can be recorded
// from `spk`'s monitor with `startListening`.
class PulseAudioDevice {
public:
    static constexpr int kRate = 8000;

    // `Separate`: `spk` and `mic` are null sinks of their own. `OneTimeLine`: they are the left and
    // right channel of one stereo null sink, `both`, so a recording of `both.monitor` shows what
    // was spoken and what was played sample-aligned, on the sinks' common clock.
    enum class Layout { Separate, OneTimeLine };

    explicit PulseAudioDevice(Layout layout = Layout::Separate) : layout_(layout)
    {
        // The fixture's daemon has the separate sinks only; a one-time-line device starts its own.
        const QString fixture = QFile::decodeName(qgetenv("QUOKKA_TEST_PULSE_DIR"));
        if (!fixture.isEmpty() && layout_ == Layout::Separate) {
            useFixture(QDir(fixture));
            return;
        }
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        if (daemon.isEmpty()) {
            whyNot_ = QStringLiteral("pulseaudio is not installed (Debian packages pulseaudio and pulseaudio-utils)");
            return;
        }
        // norewinds=1: without it the monitor loses the start of each new stream.
        const char* sinks =
            layout == Layout::Separate
                ? "load-module module-null-sink sink_name=spk format=s16le rate=8000 channels=1 norewinds=1\n"
                  "load-module module-null-sink sink_name=mic format=s16le rate=8000 channels=1 norewinds=1\n"
                : "load-module module-null-sink sink_name=both format=s16le rate=8000 channels=2 norewinds=1\n"
                  "load-module module-remap-sink sink_name=mic master=both channels=1 master_channel_map=front-left "
                  "channel_map=mono remix=no\n"
                  "load-module module-remap-sink sink_name=spk master=both channels=1 master_channel_map=front-right "
                  "channel_map=mono remix=no\n";
        writeFile(QStringLiteral("test.pa"), QByteArray("load-module module-native-protocol-unix auth-anonymous=1\n") +
                                                 sinks + "set-default-sink spk\nset-default-source mic.monitor\n");
        writeFile(QStringLiteral("asound.conf"), "pcm.!default { type pulse }\nctl.!default { type pulse }\n");
        QDir(dir_.path()).mkpath(QStringLiteral("run"));
        QDir(dir_.path()).mkpath(QStringLiteral("home"));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.filePath(QStringLiteral("run")));
        env.insert(QStringLiteral("HOME"), dir_.filePath(QStringLiteral("home")));
        daemon_.setProcessEnvironment(env);
        daemonEnvironment_ = env;
        // A test that crashes must not leave the daemon behind.
        daemon_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        daemon_.setStandardInputFile(QProcess::nullDevice());
        daemon_.setStandardOutputFile(QProcess::nullDevice());
        daemon_.setStandardErrorFile(QProcess::nullDevice());
        daemon_.start(daemon, {QStringLiteral("-n"), QStringLiteral("-F"), dir_.filePath(QStringLiteral("test.pa")),
                               QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                               QStringLiteral("--disallow-exit"),
                               QStringLiteral("--log-target=file:") + dir_.filePath(QStringLiteral("pulse.log"))});
        const QByteArray server = "unix:" + QFile::encodeName(dir_.filePath(QStringLiteral("run/pulse/native")));
        qputenv("PULSE_SERVER", server);
        // An earlier test's daemon may have left its address in the environment the tools inherit.
        daemonEnvironment_.insert(QStringLiteral("PULSE_SERVER"), QString::fromLocal8Bit(server));
        qputenv("ALSA_CONFIG_PATH", QFile::encodeName(dir_.filePath(QStringLiteral("asound.conf"))));
        if (!daemon_.waitForStarted() || !waitReady()) {
            whyNot_ = QStringLiteral("pulseaudio did not start; see ") + dir_.filePath(QStringLiteral("pulse.log"));
            dir_.setAutoRemove(false);
            return;
        }
        audio_ = std::make_unique<AudioSystem>();
        if (!audio_->ok())
            whyNot_ = QStringLiteral("PortAudio: ") + audio_->error();
    }

    ~PulseAudioDevice()
    {
        for (auto& process : helpers_) {
            process->kill();
            process->waitForFinished(2000);
        }
        audio_.reset();
        if (daemon_.state() != QProcess::NotRunning) {
            daemon_.terminate();
            if (!daemon_.waitForFinished(3000))
                daemon_.kill();
            daemon_.waitForFinished(2000);
        }
    }

    bool ok() const { return whyNot_.isEmpty(); }
    QString whyNot() const { return whyNot_; }

    // Plays `samples` into the capture side, paced; returns at once. `waitSpoken` waits for the end.
    void speak(const std::vector<std::int16_t>& samples)
    {
        const QString file = dir_.filePath(QStringLiteral("speak-%1.raw").arg(++files_));
        QFile raw(file);
        raw.open(QIODevice::WriteOnly);
        raw.write(reinterpret_cast<const char*>(samples.data()), qint64(samples.size() * 2));
        raw.close();
        speakers_.push_back(&helper({QStringLiteral("--playback"), QStringLiteral("-d"), QStringLiteral("mic"), file}));
    }
    bool waitSpoken(int timeoutMs = 60000)
    {
        QDeadlineTimer deadline(timeoutMs);
        for (QProcess* process : speakers_) {
            // One that has finished before would answer false.
            if (process->state() != QProcess::NotRunning &&
                !process->waitForFinished(int(std::max<qint64>(deadline.remainingTime(), 1))))
                return false;
        }
        return true;
    }

    // Records what is played on the default output until `stopListening`, which returns it.
    // `source` with `channels` interleaved: `both.monitor` and 2 for the one time line.
    void startListening(const QString& source = QStringLiteral("spk.monitor"), int channels = 1)
    {
        heardFile_ = dir_.filePath(QStringLiteral("heard-%1.raw").arg(++files_));
        listener_ = &helper({QStringLiteral("--record"), QStringLiteral("-d"), source, heardFile_}, channels);
    }
    std::vector<std::int16_t> stopListening()
    {
        if (!listener_)
            return {};
        listener_->terminate();
        listener_->waitForFinished(3000);
        listener_ = nullptr;
        QFile file(heardFile_);
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        std::vector<std::int16_t> samples(std::size_t(bytes.size()) / 2);
        std::memcpy(samples.data(), bytes.constData(), samples.size() * 2);
        return samples;
    }

    // Ends every capture stream on the server's side (the client's and `startListening`'s), as a
    // sound input that goes away does: the next read fails, a new stream opens normally.
    bool cutCaptureStreams()
    {
        QProcess list;
        list.setProcessEnvironment(daemonEnvironment_);
        list.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("source-outputs")});
        if (!list.waitForFinished(5000))
            return false;
        bool cut = false;
        const QList<QByteArray> lines = list.readAllStandardOutput().split('\n');
        for (const QByteArray& line : lines) {
            const QByteArray index = line.split('\t').value(0).trimmed();
            if (index.isEmpty())
                continue;
            // pactl cannot end a stream; pacmd finds the daemon through XDG_RUNTIME_DIR.
            QProcess kill;
            kill.setProcessEnvironment(daemonEnvironment_);
            kill.start(QStringLiteral("pacmd"), {QStringLiteral("kill-source-output"), QString::fromLatin1(index)});
            if (!kill.waitForFinished(5000) || kill.exitCode() != 0)
                return false;
            cut = true;
        }
        return cut;
    }

    // Suspends the sink `speak` plays into, or resumes it: while suspended, its monitor (the capture
    // side) delivers nothing at all, as a microphone that hangs does, and the streams stay open.
    bool suspendMicrophone(bool suspended)
    {
        QProcess suspend;
        suspend.setProcessEnvironment(daemonEnvironment_);
        suspend.start(QStringLiteral("pactl"), {QStringLiteral("suspend-sink"), QStringLiteral("mic"),
                                                suspended ? QStringLiteral("1") : QStringLiteral("0")});
        return suspend.waitForFinished(5000) && suspend.exitCode() == 0;
    }

    // Ends the playback streams this program opened (not `speak`'s) on the server's side, as a
    // sound output that goes away does: the next write fails.
    bool cutOwnPlaybackStreams()
    {
        QProcess list;
        QProcessEnvironment untranslated = daemonEnvironment_;
        untranslated.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        list.setProcessEnvironment(untranslated);
        list.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("sink-inputs")});
        if (!list.waitForFinished(5000))
            return false;
        const QByteArray ownPid = "application.process.id = \"" + QByteArray::number(qint64(::getpid())) + '"';
        QByteArray index;
        bool cut = false;
        const QList<QByteArray> lines = list.readAllStandardOutput().split('\n');
        for (const QByteArray& line : lines) {
            if (line.startsWith("Sink Input #"))
                index = line.mid(int(qstrlen("Sink Input #"))).trimmed();
            else if (line.trimmed() == ownPid && !index.isEmpty()) {
                QProcess kill;
                kill.setProcessEnvironment(daemonEnvironment_);
                kill.start(QStringLiteral("pacmd"), {QStringLiteral("kill-sink-input"), QString::fromLatin1(index)});
                if (!kill.waitForFinished(5000) || kill.exitCode() != 0)
                    return false;
                cut = true;
                index.clear();
            }
        }
        return cut;
    }

    // `ms` milliseconds of a sine tone at `amplitude`, or of silence.
    static std::vector<std::int16_t> tone(int ms, double hz, double amplitude)
    {
        std::vector<std::int16_t> samples(std::size_t(ms) * kRate / 1000);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = std::int16_t(amplitude * std::sin(2.0 * 3.14159265358979 * hz * double(i) / kRate));
        return samples;
    }
    static std::vector<std::int16_t> silence(int ms) { return std::vector<std::int16_t>(std::size_t(ms) * kRate / 1000); }

private:
    void useFixture(const QDir& fixture)
    {
        const QString socket = fixture.filePath(QStringLiteral("run/pulse/native"));
        if (!QFile::exists(socket)) {
            whyNot_ = QStringLiteral("the pulseaudio fixture is not running (no %1)").arg(socket);
            return;
        }
        const QByteArray server = "unix:" + QFile::encodeName(socket);
        qputenv("PULSE_SERVER", server);
        qputenv("ALSA_CONFIG_PATH", QFile::encodeName(fixture.filePath(QStringLiteral("asound.conf"))));
        daemonEnvironment_ = QProcessEnvironment::systemEnvironment();
        daemonEnvironment_.insert(QStringLiteral("XDG_RUNTIME_DIR"), fixture.filePath(QStringLiteral("run")));
        daemonEnvironment_.insert(QStringLiteral("HOME"), fixture.filePath(QStringLiteral("home")));
        daemonEnvironment_.insert(QStringLiteral("PULSE_SERVER"), QString::fromLocal8Bit(server));
        audio_ = std::make_unique<AudioSystem>();
        if (!audio_->ok())
            whyNot_ = QStringLiteral("PortAudio: ") + audio_->error();
    }

    void writeFile(const QString& name, const QByteArray& text)
    {
        QFile file(dir_.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(text);
    }

    bool waitReady()
    {
        const QString pactl = QStandardPaths::findExecutable(QStringLiteral("pactl"));
        for (int i = 0; i < 100; ++i) {
            if (daemon_.state() == QProcess::NotRunning)
                return false;
            if (!pactl.isEmpty()) {
                QProcess probe;
                probe.start(pactl, {QStringLiteral("info")});
                if (probe.waitForFinished(2000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
                    return true;
            } else if (QFile::exists(dir_.filePath(QStringLiteral("run/pulse/native")))) {
                return true;
            }
            QThread::msleep(50);
        }
        return false;
    }

    QProcess& helper(QStringList arguments, int channels = 1)
    {
        arguments << QStringLiteral("--raw") << QStringLiteral("--format=s16le") << QStringLiteral("--rate=8000")
                  << QStringLiteral("--channels=%1").arg(channels);
        // A sink renders in blocks as long as the shortest latency its streams ask for, and
        // pacat asks for seconds: on the one time line that block would be what is measured.
        if (layout_ == Layout::OneTimeLine)
            arguments << QStringLiteral("--latency-msec=20");
        auto process = std::make_unique<QProcess>();
        process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        process->start(QStringLiteral("pacat"), arguments);
        process->waitForStarted();
        helpers_.push_back(std::move(process));
        return *helpers_.back();
    }

    Layout layout_;
    QTemporaryDir dir_;
    QProcess daemon_;
    QProcessEnvironment daemonEnvironment_;
    QString whyNot_;
    std::unique_ptr<AudioSystem> audio_;
    std::list<std::unique_ptr<QProcess>> helpers_;
    std::vector<QProcess*> speakers_;
    QProcess* listener_ = nullptr;
    QString heardFile_;
    int files_ = 0;
};

} // namespace quokka::test
