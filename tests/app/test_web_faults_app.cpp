// SPDX-License-Identifier: GPL-3.0-or-later
// Test environment: no-keyring
// The whole client while a web look-up hangs: the station page trickles for ever. The panel shows
// each talker at once from what is known locally, the window keeps answering (its longest stall is
// printed for docs/reliability.md), and the hung page holds no later talker back.
#include "app/LinkAppFixture.h"
#include "base/EventLoopProbe.h"
#include "shell/ClickableLabel.h"
#include "testnet/Wire.h"

#include <cstdio>

using namespace quokka;
using namespace std::chrono_literals;

using WebFaultTest = test::LinkAppFixture;

namespace {

// A whole transmission of `call` in `room`, as the master relays it.
void relayTransmission(testnet::MasterControl& master, const QString& to, const QString& call, const QString& room)
{
    testnet::DpcmFrame frame;
    frame.call = call;
    frame.room = room;
    frame.dmrId = 2140099;
    frame.session = 77;
    frame.pcm = QByteArray(320, '\0');
    for (quint16 sequence = 0; sequence < 10; ++sequence) {
        frame.sequence = sequence;
        master.sendToStation(to, testnet::Wire::dpcm(frame));
    }
    frame.type = testnet::DpcmFrame::kEnd;
    master.sendToStation(to, testnet::Wire::dpcm(frame));
}

} // namespace

TEST_F(WebFaultTest, AStationPageThatNeverEndsHoldsNoLaterTalkerBack)
{
    using Delivery = testnet::HttpResponse::Delivery;
    network.net().setWebOverride(QStringLiteral("/lookup/EA1BOT"),
                                 {200, "<html><body>EA1BOT</body></html>", "text/html", {}, Delivery::Trickle});
    start();
    EventLoopProbe probe;
    probe.start();
    connectInRoom(QStringLiteral("TEST"));
    auto* shownCall = test::named<ClickableLabel>(client->mainPage(), "current_call");

    ASSERT_TRUE(network.net().botTalk(0, 300ms));
    ASSERT_TRUE(test::waitFor([&] { return shownCall->text() == QStringLiteral("EA1BOT"); }))
        << "shown at once, before the page";
    ASSERT_TRUE(test::waitFor([&] { return network.net().webRequests().count(QStringLiteral("/lookup/EA1BOT")) > 0; }));

    // The next talker while that page still trickles: shown once the page has had its time.
    test::processEventsFor(1000);
    relayTransmission(network.master(), QStringLiteral("LU1ABC"), QStringLiteral("EA2NEW"), QStringLiteral("TEST"));
    EXPECT_TRUE(test::waitFor([&] { return shownCall->text() == QStringLiteral("EA2NEW"); }, 40000))
        << shownCall->text().toStdString();
    EXPECT_TRUE(dialogs.shown.isEmpty());

    std::printf("[gui-stall] web QRZ page never ends: longest %.1f ms, p99.9 %.1f ms over %lld ticks\n",
                probe.longestStallMs(), probe.latenessPercentileMs(0.999), static_cast<long long>(probe.ticks()));
}
