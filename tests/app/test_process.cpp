// SPDX-License-Identifier: GPL-3.0-or-later
// Test environment: no-keyring
// The real executable, started and closed; no credential store on the bus.
#include "support/ClientProcess.h"
#include "support/LocalNetwork.h"
#include "support/TempHome.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace quokka;

// Runs the client as a child process on a temporary home directory and judges it from outside:
// exit code, standard output and error, and what the local test network received. Three tests pass
// --quit-after-start and let runClient() collect the finished run. The last one keeps a
// RunningClient alive while the master's datagrams are checked, then ends it with terminate().
// Configuration has to be written, and the environment set, before the process starts.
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
    // The test writes no configuration into this home, which makes it a first start.
    const test::ClientRun run = test::runClient(home.path(), {QStringLiteral("--quit-after-start")});
    EXPECT_FALSE(run.crashed) << run.err.toStdString();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.contains("Failed to establish a new connection with masters.json")) << run.out.toStdString();
    EXPECT_FALSE(run.out.contains("window shown"));
    EXPECT_TRUE(QFileInfo(home.configPath()).isFile());
    // The file is left empty, so a failed first start stores no settings.
    EXPECT_EQ(QFileInfo(home.configPath()).size(), 0);
}

TEST(ClientProcess, AnUnreadableConfigurationEndsTheProgramBeforeAnyServerIsAsked)
{
    test::LocalNetwork network("ClientProcess.Unreadable");
    // Each case pairs a configuration text with a word the error output must contain: a number
    // with a letter in it, a key given twice, a section given twice, and a line placed ahead of
    // everything configFor() writes.
    const QList<QPair<QByteArray, QByteArray>> cases = {
        {network.configFor("dmrID = 7l4"), "dmrID"},
        {network.configFor("myCall = A\nmyCall = B"), "myCall"},
        {network.configFor({}, "[APRS]\n[APRS]"), "APRS"},
        {"myCall = orphan\n" + network.configFor({}), "orphan"},
    };
    for (const auto& [text, named] : cases) {
        SCOPED_TRACE(text.toStdString());
        // A fresh home for each case, so no file from the previous one is read.
        test::TempHome home;
        home.writeConfig(text);
        const test::ClientRun run = test::runClient(home.path(), {QStringLiteral("--quit-after-start")});
        EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
        EXPECT_FALSE(run.out.contains("window shown"));
        const QByteArray expected =
            "Configuration file '" + home.configPath().toUtf8() + "' is not a valid configuration file! Exiting...";
        EXPECT_TRUE(run.err.contains(expected)) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(named)) << "the failure's own description follows";
    }
    // All the cases share this network, so one check after the loop covers every run.
    EXPECT_TRUE(network.net().directoryRequests().all().empty());
}

TEST(ClientProcess, AutoStartConnectsAndATerminationLogsOut)
{
    using namespace std::chrono_literals;
    // A short ping interval brings the PONG soon after the login.
    test::LocalNetwork network("ClientProcess.AutoStart",
                               [](testnet::TestNetworkConfig& config) { config.masters[0].pingInterval = 500ms; });
    test::TempHome home;
    home.writeConfig(network.configFor("myCall = LU1ABC\ncode = 4321", "[AUTO]\nchkbox_auto = 1\nroom = LOCAL1\n"));
    // Sound goes to ALSA's file device: no sound card is needed.
    qputenv("ALSA_CONFIG_PATH", QByteArray(QUOKKA_TEST_SOURCE_DIR "/support/asound-file.conf"));
    qputenv("AUDIO_TEST_OUT", home.file(QStringLiteral("played.raw")).toLocal8Bit());
    // The child process takes over the environment as it is at this moment, so both ALSA variables
    // must already be set.
    test::RunningClient client(home.path());

    testnet::MasterControl& master = network.master();
    // The automatic connect comes about 10 s after start-up, which itself takes seconds in a
    // sanitized build.
    auto got = [&](const char* bytes) {
        return master.waitForDatagram([&](const testnet::ReceivedDatagram& d) { return d.data == QByteArray(bytes); }, 45s)
            .has_value();
    };
    // The whole datagram is compared, so the run of spaces between the fields is part of the
    // check.
    EXPECT_TRUE(got("LOGIN  LU1ABC    4321")) << client.errorOutput().toStdString();
    EXPECT_TRUE(got("INFO  LU1ABC             WINDOWS 0.12"));
    EXPECT_TRUE(got("PONG  LU1ABC  LOCAL1")) << "PING answered with the room";

    const test::ClientRun run = client.terminate();
    EXPECT_TRUE(got("LOGOUT"));
    EXPECT_FALSE(run.crashed) << run.err.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
}
