// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/ui/AppContext.h"
#include "shell/MainPage.h"
#include "audio/FileAudioDevice.h"
#include "config/KeychainSecretStore.h"
#include "support/LocalNetwork.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"
#include "support/TempHome.h"
#include "support/Widgets.h"

#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace quokka::test {

using namespace std::chrono_literals;

inline LinkTimings quickTimings()
{
    LinkTimings timings;
    timings.loginDelay = 50ms;
    timings.onlinePoll = 500ms;
    return timings;
}

// The whole client in one process against a local network whose master pings every 300 ms and
// has a bot in room TEST; sound goes to ALSA's file device.
class LinkAppFixture : public ::testing::Test {
protected:
    void start(const QByteArray& defaults = "myCall = LU1ABC\ncode = 4321", const QByteArray& extra = {})
    {
        home.writeConfig(network.configFor(defaults, extra));
        client = std::make_unique<AppContext>(AppPaths(home.path(), home.path()), dialogs,
                                              std::make_unique<KeychainSecretStore>(), timings, serial);
        client->setQuitHandler([this](int status) { quitStatus = status; });
        ASSERT_EQ(client->start(), 0);
        // The room directory arrives asynchronously; the room box fills when it does.
        ASSERT_TRUE(waitFor([&] { return named<QComboBox>(client->mainPage(), "combo_sala")->count() > 0; }));
    }

    // The client's datagrams of one kind; the bot talks to the same master. LOGOUT carries no
    // callsign, but the bot never sends one.
    std::vector<QByteArray> fromClient(const char* prefix)
    {
        std::vector<QByteArray> found;
        for (const auto& datagram : network.master().received().all()) {
            if (datagram.startsWith(prefix) && (datagram.data.contains("LU1ABC") || datagram.startsWith("LOGOUT")))
                found.push_back(datagram.data);
        }
        return found;
    }

    bool masterGot(const char* prefix, std::size_t atLeast = 1)
    {
        return waitFor([&] { return fromClient(prefix).size() >= atLeast; });
    }

    QByteArray lastFrom(const char* prefix)
    {
        const std::vector<QByteArray> found = fromClient(prefix);
        return found.empty() ? QByteArray() : found.back();
    }

    QPushButton* connectButton() { return named<QPushButton>(client->mainPage(), "connectButton"); }

    // Connects in `room` and waits until the master has the client there.
    void connectInRoom(const QString& room)
    {
        pickRoom(room);
        connectButton()->click();
        ASSERT_TRUE(masterGot("PONG"));
    }

    void pickRoom(const QString& room)
    {
        QComboBox* box = named<QComboBox>(client->mainPage(), "combo_sala");
        const int index = box->findText(room);
        ASSERT_GE(index, 0) << room.toStdString();
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    FileAudioDevice audio; // before the client: PortAudio must see the test's ALSA set-up
    LocalNetwork network{::testing::UnitTest::GetInstance()->current_test_info()->name(),
                               [](testnet::TestNetworkConfig& config) {
                                   config.masters[0].pingInterval = 300ms;
                                   config.bots.push_back({.call = "EA1BOT", .dmrId = 2140001, .room = "TEST",
                                                          .firstTalk = 3600s});
                               }};
    TempHome home;
    SerialAccess serial; // set before start() to give the client scripted serial lines
    LinkTimings timings = quickTimings(); // change before start()
    ScriptedDialogs dialogs;
    std::unique_ptr<AppContext> client;
    std::optional<int> quitStatus;
};


} // namespace quokka::test
