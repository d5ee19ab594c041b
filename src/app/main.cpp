// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/AppPaths.h"
#include "app/HealthLog.h"
#include "app/TerminationSignals.h"
#include "app/ui/AppContext.h"
#include "base/BuildInfo.h"
#include "shell/AppStyle.h"
#include "shell/Dialogs.h"
#include "shell/MainWindow.h"
#include "config/KeychainSecretStore.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>

// Starts the desktop client: reads the options, opens the health log if asked, builds the
// application context and runs the event loop. The exit status is 2 when the health log cannot be
// opened, the value of context.start() when that is not 0, and otherwise the result of the event
// loop. The parts live on the stack and go in reverse order, so the context is destroyed before
// the dialogs it uses, and the QApplication after everything that depends on it.
int main(int argc, char** argv)
{
    // Started before QApplication is built, so the printed start-up time includes Qt's own
    // initialisation.
    QElapsedTimer sinceStart;
    sinceStart.start();

    QApplication app(argc, argv);
    // Before any thread starts, so that every thread inherits the blocked signals.
    quokka::TerminationSignals termination;
    QApplication::setApplicationName(QStringLiteral("quokka"));
    QApplication::setApplicationVersion(quokka::clientVersion());

    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("Quokka network desktop client"));
    options.addHelpOption();
    options.addVersionOption();
    const QCommandLineOption home(QStringLiteral("home"),
                                  QStringLiteral("Keep config.ini, DATABASE/ and IMAGES/ in <dir> instead of beside the program."),
                                  QStringLiteral("dir"));
    const QCommandLineOption quitAfterStart(QStringLiteral("quit-after-start"),
                                            QStringLiteral("Close as soon as the window is shown and print the start-up time (benchmarks)."));
    const QCommandLineOption noDialogs(QStringLiteral("no-dialogs"),
                                       QStringLiteral("Print message boxes on standard error instead of showing them, and answer every question No (unattended runs)."));
    const QCommandLineOption healthLog(QStringLiteral("health-log"),
                                       QStringLiteral("Append memory, descriptors, threads and the window's longest stall to <file> every interval (long runs)."),
                                       QStringLiteral("file"));
    const QCommandLineOption healthInterval(QStringLiteral("health-interval"),
                                            QStringLiteral("Seconds between the lines of --health-log (default 60)."),
                                            QStringLiteral("seconds"), QStringLiteral("60"));
    options.addOption(home);
    options.addOption(quitAfterStart);
    options.addOption(noDialogs);
    options.addOption(healthLog);
    options.addOption(healthInterval);
    // Handles --help, --version and unknown options itself by ending the process, so nothing below
    // runs in those cases.
    options.process(app);

    std::unique_ptr<quokka::HealthLog> health;
    if (options.isSet(healthLog)) {
        // toInt() gives 0 for text that is not a number, and the lower bound turns that, 0 and
        // negative values into 1. So "abc" means a line every second, while leaving the option out
        // means 60.
        const int seconds = std::max(1, options.value(healthInterval).toInt());
        health = std::make_unique<quokka::HealthLog>(options.value(healthLog), std::chrono::seconds(seconds));
        // Checked before the context is built, so a bad path ends the program with no window
        // shown.
        if (!health->opened()) {
            std::fprintf(stderr, "quokka: cannot write %s: %s\n", qPrintable(options.value(healthLog)),
                         qPrintable(health->errorString()));
            return 2;
        }
    }

    quokka::setStyles(app);
    // Both kinds are built but only one is used. They are declared before the context because it
    // keeps working with the chosen one until it is destroyed.
    quokka::QtDialogs windowDialogs;
    quokka::ConsoleDialogs consoleDialogs;
    // The cast gives both branches the common base type; two different derived classes would not
    // combine in one conditional expression.
    quokka::Dialogs& dialogs = options.isSet(noDialogs) ? static_cast<quokka::Dialogs&>(consoleDialogs) : windowDialogs;
    quokka::AppContext context(quokka::AppPaths(QCoreApplication::applicationDirPath(), options.value(home)), dialogs,
                               std::make_unique<quokka::KeychainSecretStore>());
    // Makes exec() at the end return the given status, which becomes the exit status of the
    // program.
    context.setQuitHandler([](int status) { QCoreApplication::exit(status); });
    // A status other than 0 ends the program here, without entering the event loop.
    if (const int status = context.start(); status != 0)
        return status;

    // The window is the context object, so the connection ends with it; `termination` was declared
    // earlier and outlives it.
    QObject::connect(&termination, &quokka::TerminationSignals::received, &context.window(),
                     [&] { context.window().close(); });
    if (options.isSet(quitAfterStart)) {
        // A zero timer fires only when exec() processes events, so the time covers the way to a
        // running event loop, and close() is called with that loop already there to be ended.
        QTimer::singleShot(0, &context.window(), [&] {
            std::printf("window shown after %lld ms\n", static_cast<long long>(sinceStart.elapsed()));
            std::fflush(stdout);
            context.window().close();
        });
    }
    return app.exec();
}
