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
#include "testnet/LoopbackBlock.h"
#include "testnet/TestNetwork.h"
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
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
    const quokka::testnet::TestNetwork net(quokka::testnet::TestNetworkConfig::onBlock(
        quokka::testnet::LoopbackBlock::unique("bench_startup")));
    const QByteArray config = "[DEFAULTS]\nmaster = " + net.config().masters.at(0).address.toString().toUtf8() + "\n" +
                              net.servicesSection().toUtf8();
    const QRegularExpression reported(QStringLiteral("window shown after (\\d+) ms"));
    for (int i = 0; i < runs; ++i) {
        QTemporaryDir home;
        QFile file(home.filePath(QStringLiteral("config.ini")));
        if (!file.open(QIODevice::WriteOnly) || file.write(config) != config.size())
            return 1;
        file.close();
        QProcess client;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        client.setProcessEnvironment(env);
        QElapsedTimer timer;
        timer.start();
        client.start(QStringLiteral(QUOKKA_EXECUTABLE), {QStringLiteral("--home"), home.path(), QStringLiteral("--quit-after-start")});
        client.waitForFinished(30000);
        whole.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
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
    std::printf("| whole run, start to exit | %.0f ms | %.0f ms | — |\n\n", percentile(whole, 0.5), percentile(whole, 0.9));
    return 0;
}
