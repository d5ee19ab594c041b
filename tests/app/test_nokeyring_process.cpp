// SPDX-License-Identifier: GPL-3.0-or-later
// The real executable, started and closed; no credential store on the bus.
#include "support/ClientProcess.h"
#include "support/LocalNetwork.h"
#include "support/TempHome.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace quokka;

// Starts the real executable as a separate process with --quit-after-start and judges it by exit
// code, output and the files it leaves. Each run gets its own temporary home, so no configuration
// carries over. A usable configuration and a local network must give exit code 0 and a shown
// window; a missing directory or a malformed file must give 1 and no window.
TEST(ClientProcess, StartsAgainstTheNetworkAndExitsCleanly)
{
    test::LocalNetwork network("ClientProcess.Starts");
    test::TempHome home;
    home.writeConfig(network.configFor({}));
    const test::ClientRun run = test::runClient(home.path(), {QStringLiteral("--quit-after-start")});
    EXPECT_FALSE(run.crashed) << run.err.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("window shown after"));
}

TEST(ClientProcess, FirstStartWithoutTheDirectoryCreatesTheFileAndEnds)
{
    // No network here: the public directory host cannot be reached, which ends the program.
    test::TempHome home;
    const test::ClientRun run = test::runClient(home.path(), {QStringLiteral("--quit-after-start")});
    EXPECT_FALSE(run.crashed) << run.err.toStdString();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.contains("Failed to establish a new connection with masters.json")) << run.out.toStdString();
    EXPECT_FALSE(run.out.contains("window shown"));
    EXPECT_TRUE(QFileInfo(home.configPath()).isFile());
    // The file is created but stays empty: a failed first start writes no settings into it.
    EXPECT_EQ(QFileInfo(home.configPath()).size(), 0);
}

TEST(ClientProcess, AnUnreadableConfigurationEndsTheProgram)
{
    // Each case pairs a file with a word its error must mention: a letter l inside a number, a key
    // given twice, a section given twice, and a key before any section header.
    const QList<QPair<QByteArray, QByteArray>> cases = {
        {"[DEFAULTS]\ndmrID = 7l4\n", "dmrID"},
        {"[DEFAULTS]\nmyCall = A\nmyCall = B\n", "myCall"},
        {"[APRS]\n[APRS]\n", "APRS"},
        {"myCall = orphan\n", "orphan"},
    };
    for (const auto& [text, named] : cases) {
        // Adds the file's text to a failure message, since all cases share the same checks.
        SCOPED_TRACE(text.toStdString());
        test::TempHome home;
        home.writeConfig(text);
        const test::ClientRun run = test::runClient(home.path(), {QStringLiteral("--quit-after-start")});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_FALSE(run.out.contains("window shown"));
        const QByteArray expected =
            "Configuration file '" + home.configPath().toUtf8() + "' is not a valid configuration file! Exiting...";
        EXPECT_TRUE(run.err.contains(expected)) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(named)) << "the failure's own description follows";
    }
}
