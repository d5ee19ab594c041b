// SPDX-License-Identifier: GPL-3.0-or-later
// How long the window stops answering while the operator disconnects, saves the settings and closes
// the program: the whole client, offscreen, against the local network, sound into ALSA's file
// device. Each action is the click's handler on the window's thread, timed from the click to its
// return (the event loop cannot run meanwhile, so this is the stall the operator feels). The
// credential store is absent (a private bus without services), as on a desktop without one.
// Prints a Markdown table.
//
// Usage: bench_gui_stall [runs (10)]
#include "app/ui/AppContext.h"
#include "audio/FileAudioDevice.h"
#include "config/KeychainSecretStore.h"
#include "link/ActivityState.h"
#include "settings/ui/SettingsFeature.h"
#include "shell/MainPage.h"
#include "shell/TransmitBar.h"
#include "support/LocalNetwork.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"
#include "support/TempHome.h"
#include "support/Widgets.h"
#include "transmit/PushToTalk.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace quokka;
using namespace std::chrono_literals;

namespace {

// Wall-clock time in milliseconds with the fraction kept: 2,500,000 ns gives 2.5. The action runs
// inside the call, so work it posts to the event loop for later is not counted.
double millisecondsOf(const std::function<void()>& action)
{
    QElapsedTimer timer;
    timer.start();
    action();
    return double(timer.nsecsElapsed()) / 1e6;
}

// One whole client with its own home directory. The constructor writes the settings before
// AppContext exists, since start() runs against them, and leaves the outcome in `ok`, which must
// be checked before connect().
struct Client {
    explicit Client(test::LocalNetwork& network, const QByteArray& rxControl)
    {
        home.writeConfig(network.configFor("myCall = LU1ABC\ncode = 4321", "[RXCTRL]\nrxCtrl = " + rxControl + "\n"));
        LinkTimings timings;
        // A login delay of 50 ms keeps the repeated connects of a run short.
        timings.loginDelay = 50ms;
        app = std::make_unique<AppContext>(AppPaths(home.path(), home.path()), dialogs,
                                           std::make_unique<KeychainSecretStore>(), timings);
        // The handler does nothing, so a quit request passed to it leaves the benchmark running.
        app->setQuitHandler([](int) {});
        // The wait for the room list runs only if start() returned 0, and gives up after 10 s with
        // `ok` false.
        ok = app->start() == 0 &&
             test::waitFor([&] { return test::named<QComboBox>(app->mainPage(), "combo_sala")->count() > 0; }, 10000);
        if (ok) {
            QComboBox* rooms = test::named<QComboBox>(app->mainPage(), "combo_sala");
            rooms->setCurrentIndex(rooms->findText(QStringLiteral("TEST")));
            // In Qt, setCurrentIndex() does not emit activated(), which stands for a user's
            // choice, so it is emitted by hand for the handlers that listen to it.
            emit rooms->activated(rooms->currentIndex());
        }
    }
    QPushButton* connectButton() { return test::named<QPushButton>(app->mainPage(), "connectButton"); }
    // The same button connects and disconnects, so this must be called only while disconnected.
    // False means that talking was not possible within 10 s.
    bool connect()
    {
        connectButton()->click();
        return test::waitFor([&] { return app->activity().pttValid(); }, 10000);
    }

    // `app` is declared after `home` and `dialogs`, so it is destroyed before them and can still
    // use both while it closes.
    test::TempHome home;
    test::ScriptedDialogs dialogs;
    std::unique_ptr<AppContext> app;
    bool ok = false;
};

// Nearest rank on a sorted copy; `values` must not be empty. For ten runs and p = 0.5 the index is
// int(0.5 * 9 + 0.5) = 5, the sixth smallest.
double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values[std::size_t(p * double(values.size() - 1) + 0.5)];
}

} // namespace

int main(int argc, char** argv)
{
    // Qt reads the platform name when the application object is made, so this comes before
    // ensureApplication().
    qputenv("QT_QPA_PLATFORM", "offscreen");
    test::FileAudioDevice audio; // before PortAudio starts
    test::ensureApplication();
    // An argument that is no number gives 0 from atoi and so one run.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    test::LocalNetwork network("bench_gui_stall", [](testnet::TestNetworkConfig& config) {
        config.masters[0].pingInterval = 300ms;
        // The bot's own first talk is an hour away, so it speaks during the runs when botTalk()
        // asks it to.
        config.bots.push_back({.call = "EA1BOT", .dmrId = 2140001, .room = "TEST", .firstTalk = 3600s});
    });

    std::map<std::string, std::vector<double>> stalls;
    // The table follows this order, not the map's alphabetical one. Each label must equal its key
    // in the loop exactly: operator[] would create an empty list for a misspelt one, and
    // percentile() needs a value.
    const char* const order[] = {"Disconnect, idle", "Disconnect, a station talking", "Disconnect, transmitting (Manual)",
                                 "Save (no credential store)", "Close, a station talking"};
    for (int run = 0; run < runs; ++run) {
        // A new client for each run, because the last action destroys it.
        Client client(network, "Manual");
        if (!client.ok || !client.connect()) {
            std::fprintf(stderr, "the client did not start or connect\n");
            return 1;
        }
        stalls["Disconnect, idle"].push_back(millisecondsOf([&] { client.connectButton()->click(); }));

        client.connect();
        network.net().botTalk(0, 3s);
        // The click must land during speech: after the status turns to Receiving, 300 ms more
        // pass, which leaves most of the 3 s talk still to come.
        test::waitFor([&] { return client.app->activity().appliedStatus() == ActivityStatus::Receiving; });
        test::processEventsFor(300);
        stalls["Disconnect, a station talking"].push_back(millisecondsOf([&] { client.connectButton()->click(); }));
        test::processEventsFor(3000); // the bot finishes

        client.connect();
        client.app->transmitBar().transmitButton()->click();
        test::waitFor([&] { return client.app->activity().appliedStatus() == ActivityStatus::Transmitting; });
        test::processEventsFor(300);
        stalls["Disconnect, transmitting (Manual)"].push_back(millisecondsOf([&] { client.connectButton()->click(); }));

        // The client was disconnected just before, so this times saving without a link to take
        // down.
        stalls["Save (no credential store)"].push_back(
            millisecondsOf([&] { client.app->feature<SettingsFeature>().save(); }));

        client.connect();
        network.net().botTalk(0, 3s);
        test::waitFor([&] { return client.app->activity().appliedStatus() == ActivityStatus::Receiving; });
        test::processEventsFor(300);
        // Closing is timed as the destruction of the whole AppContext. `app` is null from here on,
        // and only the home and dialogs remain for the end of the loop body.
        stalls["Close, a station talking"].push_back(millisecondsOf([&] { client.app.reset(); }));
        // Lets the bot's 3 s talk run out before the next run's client connects.
        test::processEventsFor(3000);
    }

    std::printf("### The window's longest stalls (offscreen, local network, %d runs)\n\n", runs);
    std::printf("| action | p50 ms | max ms |\n|---|---|---|\n");
    for (const char* action : order) {
        const auto& values = stalls[action];
        std::printf("| %s | %.1f | %.1f |\n", action, percentile(values, 0.5), *std::max_element(values.begin(), values.end()));
    }
    std::printf("\n");
    return 0;
}
