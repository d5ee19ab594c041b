// SPDX-License-Identifier: GPL-3.0-or-later
// Test environment: no-keyring
// The whole client keying a local radio through Hamlib while the network is heard: a real rigctld
// with Hamlib's dummy rig, reached as Hamlib's network rig (model 2), asked about its PTT.
#include "app/LinkAppFixture.h"
#include "base/EventLoopProbe.h"
#include "link/ActivityState.h"
#include "settings/ui/RadioControlSettings.h"
#include "settings/ui/SettingsFeature.h"
#include "settings/ui/SettingsPage.h"
#include "settings/ui/TxControlPage.h"
#include "shell/TransmitBar.h"
#include "support/Rigctld.h"

#include <QTcpServer>
#include <cstdio>

using namespace quokka;
using namespace std::chrono_literals;
using test::Rigctld;

namespace {

class HamlibAppTest : public test::LinkAppFixture {
protected:
    void SetUp() override
    {
        if (!Rigctld::installed())
            GTEST_SKIP() << "rigctld is not installed (Debian package libhamlib-utils)";
    }

    void startKeyingThrough(const QString& rigPort, const QByteArray& rxCtrl = "vox_return = 3\n")
    {
        start("myCall = LU1ABC\ncode = 4321",
              "[RXCTRL]\n" + rxCtrl + "[TXCTRL]\ntxCtrl = Hamlib CAT\nrig_model = 2\nrig_port = " + rigPort.toUtf8() + "\n");
    }

    static bool pttIs(const Rigctld& rigctld, bool on)
    {
        return test::waitFor([&] { return rigctld.ptt() == on; });
    }

    // Connected, with the lowering that connecting makes and its pause behind.
    void connectAndSettle()
    {
        connectInRoom(QStringLiteral("TEST"));
        test::processEventsFor(400);
    }

    // What comes before the rig's name and reason in the message of `key`.
    QString messageStart(const char* key) const { return client->texts()(key).section(QStringLiteral("{0}"), 0, 0); }

    // The boxes that speak of the radio (a Save without a credential store has its own).
    QStringList rigMessages() const
    {
        QStringList found;
        for (const auto& box : dialogs.shown) {
            if (box.text.startsWith(messageStart("RIG_NOT_REACHED")) || box.text.startsWith(messageStart("RIG_NOT_KEYED")))
                found << box.text;
        }
        return found;
    }
};

} // namespace

TEST_F(HamlibAppTest, TheNetworkHeardKeysTheRadioAndTheReturnPauseFollowsTheRelease)
{
    Rigctld rigctld;
    ASSERT_TRUE(rigctld.answering());
    ASSERT_TRUE(rigctld.setPtt(true));
    startKeyingThrough(rigctld.address());
    EXPECT_TRUE(pttIs(rigctld, false)) << "a radio left keyed starts released";
    connectAndSettle();

    ASSERT_TRUE(network.net().botTalk(0, 300ms));
    EXPECT_TRUE(pttIs(rigctld, true)) << "keyed while the station is heard";
    EXPECT_TRUE(pttIs(rigctld, false)) << "released after it";
    EXPECT_EQ(rigMessages(), QStringList());

    // The release is followed by the `vox_return` pause, as it is for a serial line.
    const ActivityChange idle = client->activity().changeStatus(ActivityStatus::Idle, steadyNowMs() + 10'000);
    EXPECT_EQ(idle.txLine, TxLineAction::Lower);
    EXPECT_EQ(idle.holdMs, 300);
}

TEST_F(HamlibAppTest, ClosingWhileKeyedReleasesTheRadio)
{
    Rigctld rigctld;
    ASSERT_TRUE(rigctld.answering());
    startKeyingThrough(rigctld.address());
    connectAndSettle();
    ASSERT_TRUE(network.net().botTalk(0, 5000ms));
    ASSERT_TRUE(pttIs(rigctld, true));

    client.reset();
    EXPECT_EQ(rigctld.ptt(), false);
}

TEST_F(HamlibAppTest, ASavedRigAppliesWithoutARestart)
{
    Rigctld first;
    Rigctld second;
    ASSERT_TRUE(first.answering());
    ASSERT_TRUE(second.answering());
    start(); // no radio keyed
    SettingsFeature& settings = client->feature<SettingsFeature>();
    TxControlPage* tx = settings.page().txControl();
    RadioControlSettings* rig = tx->radioControl();

    tx->txControlChooser()->setCurrentText(QStringLiteral("Hamlib CAT"));
    rig->modelChooser()->setCurrentIndex(rig->modelChooser()->findData(2));
    rig->portChooser()->setCurrentText(first.address());
    settings.save();
    EXPECT_EQ(client->settings().txControl, QStringLiteral("Hamlib CAT"));
    EXPECT_EQ(client->settings().rigPort, first.address());
    connectAndSettle();
    ASSERT_TRUE(network.net().botTalk(0, 300ms));
    EXPECT_TRUE(pttIs(first, true));
    EXPECT_TRUE(pttIs(first, false));

    // Another rigctld: the next station heard keys it, and the first one no more.
    connectButton()->click();
    ASSERT_TRUE(masterGot("LOGOUT"));
    rig->portChooser()->setCurrentText(second.address());
    settings.save();
    connectAndSettle();
    ASSERT_TRUE(network.net().botTalk(0, 300ms));
    ASSERT_TRUE(pttIs(second, true));
    EXPECT_EQ(first.ptt(), false);
    EXPECT_TRUE(pttIs(second, false));
    EXPECT_EQ(rigMessages(), QStringList());
}

TEST_F(HamlibAppTest, ARigctldThatIsNotThereIsSaidOnce)
{
    const QString address = QStringLiteral("127.0.0.1:%1").arg(Rigctld::freePort());
    startKeyingThrough(address);
    ASSERT_TRUE(test::waitFor([&] { return !dialogs.shown.isEmpty(); }));
    EXPECT_EQ(dialogs.shown[0].title, client->texts()("BOX_ERROR"));
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(messageStart("RIG_NOT_REACHED") + QStringLiteral("Hamlib NET rigctl, ") + address))
        << dialogs.shown[0].text.toStdString();

    // The network is heard and the window goes on as without a radio; the message is not repeated.
    connectAndSettle();
    ASSERT_TRUE(network.net().botTalk(0, 300ms));
    EXPECT_TRUE(test::waitFor([&] {
        return client->transmitBar().transmitButton()->text() == QStringLiteral("EA1BOT \u2192 TEST");
    }));
    EXPECT_TRUE(test::waitFor([&] { return client->transmitBar().transmitButton()->text() == QStringLiteral("LU1ABC"); }));
    EXPECT_EQ(dialogs.shown.size(), 1);
}

TEST_F(HamlibAppTest, ARigctldThatDoesNotAnswerNeverHoldsTheWindow)
{
    // Takes the connection and never answers: Hamlib waits out its time-out on the key's thread
    // (from about a second to tens of seconds), and the window must go on meanwhile.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    const QString address = QStringLiteral("127.0.0.1:%1").arg(silent.serverPort());
    startKeyingThrough(address);
    EventLoopProbe probe;
    probe.start();
    ASSERT_TRUE(test::waitFor([&] { return silent.hasPendingConnections(); }));
    const qint64 ticksWhenAsked = probe.ticks();

    // The time-out is said when Hamlib gives up, and the window ran all the while: a loop held by
    // Hamlib would have ticked once, late, when let go.
    ASSERT_TRUE(test::waitFor([&] { return !rigMessages().isEmpty(); }, 60'000));
    const qint64 ticksWhileWaiting = probe.ticks() - ticksWhenAsked;
    EXPECT_GT(ticksWhileWaiting, 50) << "the event loop ran while Hamlib waited";
    EXPECT_TRUE(rigMessages().first().startsWith(messageStart("RIG_NOT_REACHED") + QStringLiteral("Hamlib NET rigctl, ") + address))
        << rigMessages().first().toStdString();
    std::printf("[gui-stall] silent rigctld: longest %.1f ms, p99.9 %.1f ms over %lld ticks, %lld while Hamlib waited\n",
                probe.longestStallMs(), probe.latenessPercentileMs(0.999), static_cast<long long>(probe.ticks()),
                static_cast<long long>(ticksWhileWaiting));
}
