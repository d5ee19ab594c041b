// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up time of the real client: from process start to the window shown (as the client itself
// measures it) and the whole run including shutdown, over repeated starts with a fresh home. The
// master list comes from a local network on loopback, as it must before the window opens.
// Prints a Markdown table.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include "testnet/LoopbackBlock.h"
#include "testnet/TestNetwork.h"
#include <algorithm>
#include <sys/resource.h>
#include <cstdio>
#include <vector>

namespace {

// Nearest-rank percentile: the result is one of the measured values, not an interpolation. Takes
// its own copy, so sorting leaves the caller's vector in run order. Expects at least one value and
// p between 0 and 1.
double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    // Adding 0.5 before the truncating cast rounds to the nearest index. With 20 values, p = 0.9
    // gives 17.6, so index 17, the 18th smallest; p = 0.5 gives exactly 10, the upper of the two
    // middle values.
    const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[index];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 20;
    std::vector<double> shown;
    std::vector<double> whole;
    std::vector<double> cpu;
    // Lives until main returns, so the same network serves every run.
    const quokka::testnet::TestNetwork net(quokka::testnet::TestNetworkConfig::onBlock(
        quokka::testnet::LoopbackBlock::unique("bench_startup")));
    const QByteArray config = "[DEFAULTS]\nmaster = " + net.config().masters.at(0).address.toString().toUtf8() + "\n" +
                              net.servicesSection().toUtf8();
    // The captured group is the client's own figure in whole milliseconds; the pattern has to
    // match the wording the client prints.
    const QRegularExpression reported(QStringLiteral("window shown after (\\d+) ms"));
    for (int i = 0; i < runs; ++i) {
        // Declared before the process, so it is destroyed after it: the directory is removed only
        // once the client object is gone.
        QTemporaryDir home;
        QFile file(home.filePath(QStringLiteral("config.ini")));
        if (!file.open(QIODevice::WriteOnly) || file.write(config) != config.size())
            return 1;
        // Flushes the buffered text to disk before the client starts and reads it.
        file.close();
        QProcess client;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        client.setProcessEnvironment(env);
        QElapsedTimer timer;
        // Started ahead of the launch, so the cost of creating the process counts towards the
        // whole run.
        timer.start();
        client.start(QStringLiteral(QUOKKA_EXECUTABLE), {QStringLiteral("--home"), home.path(), QStringLiteral("--quit-after-start")});
        rusage before{};
        // RUSAGE_CHILDREN covers only children already waited for, so this holds the earlier runs'
        // total even though the client is already running. Its own time is added once
        // waitForFinished has reaped it, and the difference isolates this run.
        getrusage(RUSAGE_CHILDREN, &before);
        client.waitForFinished(30000);
        whole.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        rusage after{};
        getrusage(RUSAGE_CHILDREN, &after);
        // Seconds and microseconds to milliseconds: 1 s and 250000 µs give 1250.
        auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
        cpu.push_back(ms(after.ru_utime) - ms(before.ru_utime) + ms(after.ru_stime) - ms(before.ru_stime));
        const auto match = reported.match(QString::fromUtf8(client.readAllStandardOutput()));
        if (client.exitCode() != 0 || !match.hasMatch()) {
            std::fprintf(stderr, "run %d failed: %s\n", i, client.readAllStandardError().constData());
            return 1;
        }
        shown.push_back(match.captured(1).toDouble());
    }
    std::printf("### Start-up (offscreen, fresh home, master list from a local network, %d runs)\n\n", runs);
    std::printf("| measure | median | p90 | goal |\n|---|---|---|---|\n");
    std::printf("| process start to window shown | %.0f ms | %.0f ms | < 300 ms |\n", percentile(shown, 0.5), percentile(shown, 0.9));
    std::printf("| whole run, start to exit | %.0f ms | %.0f ms | — |\n", percentile(whole, 0.5), percentile(whole, 0.9));
    std::printf("| CPU time of the whole run (user + system) | %.0f ms | %.0f ms | — |\n\n", percentile(cpu, 0.5),
                percentile(cpu, 0.9));
    double load[1] = {0};
    // The return value is the number of samples obtained; without one, the line is left out.
    if (getloadavg(load, 1) == 1)
        std::printf("Load average while measuring: %.1f on %d cores (wall-clock figures grow with it; CPU time does not).\n\n",
                    load[0], QThread::idealThreadCount());
    return 0;
}
