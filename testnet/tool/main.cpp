// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"
#include "ProcessSignals.h"

#include "testnet/TestNetwork.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QSaveFile>
#include <cstdio>
#include <exception>

using namespace quokka::testnet;

// Runs a test network from the command line until a signal ends it. The options are parsed first,
// then the signals are blocked, the network is built, services.ini is written and the addresses
// are printed; only then does the event loop start. Inside the loop, restartRequested restarts the
// masters and logs the bots in again. A failure before the loop returns 1.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quokka-testnet"));
    const CommandLine options = CommandLine::parse(QCoreApplication::arguments());
    // Set before the network is built, so that messages logged during its start are already let
    // through.
    if (!options.quiet)
        QLoggingCategory::setFilterRules(QStringLiteral("quokka.testnet.info=true"));

    try {
        // Before the network's thread starts, so that the signals reach only the signalfd.
        ProcessSignals processSignals;
        TestNetwork network(options.network);
        // The lambda holds a reference to network, which is safe to use because signals are
        // delivered only inside exec(), and that returns before network is destroyed.
        QObject::connect(&processSignals, &ProcessSignals::restartRequested, [&network] {
            std::printf("quokka-testnet: restarting the masters\n");
            std::fflush(stdout);
            // Caught here because an exception must not leave a slot. If one master fails to
            // restart, those after it are skipped, but the bots still log in.
            try {
                for (std::size_t i = 0; i < network.masterCount(); ++i)
                    network.master(i).restart();
            } catch (const std::exception& error) {
                std::fprintf(stderr, "quokka-testnet: %s\n", error.what());
            }
            // Bots, unlike clients, never notice that their master forgot them.
            for (std::size_t bot = 0; bot < network.botCount(); ++bot)
                network.botLogIn(bot);
        });

        // Written last and whole: a script may wait for this file to know the network is up.
        QSaveFile services(options.outDir + QStringLiteral("/services.ini"));
        if (!services.open(QIODevice::WriteOnly) || services.write(network.servicesSection().toUtf8()) < 0
            || !services.commit()) {
            std::fprintf(stderr, "quokka-testnet: cannot write %s/services.ini\n", qPrintable(options.outDir));
            return 1;
        }
        std::printf("quokka-testnet: directory %s\n", qPrintable(network.directoryUrl().toString()));
        for (std::size_t i = 0; i < network.masterCount(); ++i) {
            const auto& master = network.master(i).config();
            std::printf("quokka-testnet: master \"%s\" %s UDP %u HTTPS %u\n", qPrintable(master.name),
                        qPrintable(master.address.toString()), master.udpPort, master.httpsPort);
        }
        // The first master's impairment speaks for all of them, so the list must hold at least
        // one.
        if (!options.network.masters.front().impairment.isNone())
            std::printf("quokka-testnet: the masters' UDP links are impaired (\"%s\", seed %llu)\n",
                        qPrintable(options.impairment), (unsigned long long)options.network.masters.front().impairment.seed);
        std::printf("quokka-testnet: APRS-IS %s port %u\n", qPrintable(network.aprsIs().host()), network.aprsIs().port());
        std::printf("quokka-testnet: %zu talking stations; client settings in %s/services.ini\n",
                    network.botCount(), qPrintable(options.outDir));
        // Output to a pipe or file is buffered, and exec() blocks; without the flush a reader
        // would see nothing until the end.
        std::fflush(stdout);

        const int status = QCoreApplication::exec();
        std::printf("quokka-testnet: stopping\n");
        return status;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quokka-testnet: %s\n", error.what());
        return 1;
    }
}
