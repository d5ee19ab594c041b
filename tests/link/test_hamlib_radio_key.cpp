// SPDX-License-Identifier: GPL-3.0-or-later
// The radio keyed through Hamlib: a real rigctld with Hamlib's dummy rig, reached as the network
// rig (model 2), asked about its PTT as any rigctld client asks.
#include "config/Settings.h"
#include "link/HamlibRadioKey.h"
#include "support/QtApp.h"
#include "support/Rigctld.h"

#include <gtest/gtest.h>
#include <mutex>

using namespace quokka;
using test::Rigctld;

namespace {

// Collects what the key reports through its handler. The list is locked because a report may
// arrive while the test's thread is reading it.
class HamlibRadioKeyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, so every test on this fixture is
        // skipped without rigctld, including those that start none.
        if (!Rigctld::installed())
            GTEST_SKIP() << "rigctld is not installed (Debian package libhamlib-utils)";
    }

    static RigSettings netRig(quint16 port)
    {
        RigSettings rig;
        rig.model = 2;
        rig.port = QStringLiteral("127.0.0.1:%1").arg(port);
        return rig;
    }

    // Returns a copy, so the caller can look at it after the lock is released.
    std::vector<HamlibRadioKey::Problem> problems() const
    {
        std::lock_guard lock(mutex_);
        return problems_;
    }

    // Asks rigctld itself rather than the key, and keeps asking, since the effect of a keying need
    // not be visible when `key` returns.
    bool pttIs(const Rigctld& rigctld, bool on) const
    {
        return test::waitFor([&] { return rigctld.ptt() == on; });
    }

    // The handler holds `this`. That works because each key is a local of a test body and is gone
    // before the fixture is.
    HamlibRadioKey::ProblemHandler recorder()
    {
        return [this](const HamlibRadioKey::Problem& problem) {
            std::lock_guard lock(mutex_);
            problems_.push_back(problem);
        };
    }

    // Mutable so that the const `problems` can lock it.
    mutable std::mutex mutex_;
    std::vector<HamlibRadioKey::Problem> problems_;
};

} // namespace

// The rig fields are filled in for every mode, so a missing result comes from the mode's name
// alone.
TEST(RigSettingsFrom, OnlyTheHamlibModesNameARig)
{
    const struct {
        const char* txCtrl;
        std::optional<RigSettings::Ptt> ptt;
    } cases[] = {
        {"Manual", std::nullopt},        {"Serial RTS", std::nullopt}, {"Serial DTR", std::nullopt},
        {"RTS", std::nullopt},           {"Hamlib CAT", RigSettings::Ptt::Cat},
        {"Hamlib CM108", RigSettings::Ptt::Cm108},
    };
    for (const auto& c : cases) {
        Settings settings;
        settings.txControl = QString::fromLatin1(c.txCtrl);
        settings.rigModel = 1020;
        // The spaces around the port are there to be trimmed; the result is compared without them.
        settings.rigPort = QStringLiteral(" /dev/ttyUSB0 ");
        settings.rigSpeed = 38400;
        const std::optional<RigSettings> rig = rigSettingsFrom(settings);
        ASSERT_EQ(rig.has_value(), c.ptt.has_value()) << c.txCtrl;
        // For the modes without a rig, the missing value was the whole check.
        if (!rig)
            continue;
        EXPECT_EQ(rig->ptt, *c.ptt) << c.txCtrl;
        EXPECT_EQ(rig->model, 1020);
        EXPECT_EQ(rig->port, QStringLiteral("/dev/ttyUSB0"));
        EXPECT_EQ(rig->speed, 38400);
    }
}

TEST_F(HamlibRadioKeyTest, KeysAndReleasesTheRadioThroughRigctld)
{
    Rigctld rigctld;
    ASSERT_TRUE(rigctld.answering());
    // A radio left keyed (another program, a crash) starts released, as a serial line does.
    ASSERT_TRUE(rigctld.setPtt(true));

    HamlibRadioKey key(recorder());
    EXPECT_FALSE(key.usable()) << "no rig yet";
    key.use(netRig(rigctld.port()));
    EXPECT_TRUE(key.usable());
    // Nothing has been keyed through `key` yet: choosing the rig is enough to release the PTT set
    // above.
    EXPECT_TRUE(pttIs(rigctld, false));

    for (int round = 0; round < 3; ++round) {
        key.key(true);
        EXPECT_TRUE(pttIs(rigctld, true)) << round;
        key.key(false);
        EXPECT_TRUE(pttIs(rigctld, false)) << round;
    }
    // The message is evaluated only when the check fails, so `front` is not called on an empty
    // list.
    EXPECT_TRUE(problems().empty()) << problems().front().reason.toStdString();

    // No rig: keying reaches nothing, and the rig in use was released.
    key.key(true);
    EXPECT_TRUE(pttIs(rigctld, true));
    // Taking the rig away while it is keyed must release it first, as afterwards the key has no
    // way to reach it.
    key.use(std::nullopt);
    EXPECT_FALSE(key.usable());
    EXPECT_TRUE(pttIs(rigctld, false));
}

TEST_F(HamlibRadioKeyTest, GoingAwayReleasesTheRadio)
{
    Rigctld rigctld;
    ASSERT_TRUE(rigctld.answering());
    {
        HamlibRadioKey key(recorder());
        key.use(netRig(rigctld.port()));
        key.key(true);
        // Without waiting for the keyed state, the check after the block could pass on a radio
        // that was not keyed at all.
        ASSERT_TRUE(pttIs(rigctld, true));
    }
    // Read once, with no waiting: the destructor has to finish the release before it returns.
    EXPECT_EQ(rigctld.ptt(), false) << "released before the key is gone";
}

TEST_F(HamlibRadioKeyTest, ARadioNotReachedIsSaidOnceAndFoundAtALaterKeying)
{
    // Nothing listens on this port until the test starts its own rigctld there further down.
    const quint16 port = Rigctld::freePort();
    HamlibRadioKey key(recorder());
    key.use(netRig(port));
    // Choosing the rig already tries to open it, so the first report comes without a keying.
    ASSERT_TRUE(test::waitFor([&] { return !problems().empty(); }));
    EXPECT_EQ(problems().front().kind, HamlibRadioKey::Problem::Kind::NotReached);
    EXPECT_EQ(problems().front().rig, QStringLiteral("Hamlib NET rigctl, 127.0.0.1:%1").arg(port));
    EXPECT_FALSE(problems().front().reason.isEmpty());
    EXPECT_TRUE(key.usable()) << "the pause after each lowering still applies";

    // Each keying tries again without a new message.
    for (bool on : {true, false, true})
        key.key(on);
    key.use(netRig(port)); // a Save of the same rig: said again
    // Two reports, one for each `use`. The three keyings in between failed as well but add none.
    ASSERT_TRUE(test::waitFor([&] { return problems().size() == 2; }));

    // rigctld started after the client: the next keying finds it.
    Rigctld rigctld(port);
    ASSERT_TRUE(rigctld.answering());
    key.key(true);
    EXPECT_TRUE(pttIs(rigctld, true));
    key.key(false);
    EXPECT_TRUE(pttIs(rigctld, false));
    // Finding the radio is not reported either, so the count stays where the second `use` left it.
    EXPECT_EQ(problems().size(), 2u);
}

// A radio that was open and then stops answering is reported as NotKeyed, unlike one that could
// not be opened, which is NotReached.
TEST_F(HamlibRadioKeyTest, ARadioLostWhileInUseIsSaidAndOpenedAgain)
{
    const quint16 port = Rigctld::freePort();
    auto rigctld = std::make_unique<Rigctld>(port);
    ASSERT_TRUE(rigctld->answering());
    HamlibRadioKey key(recorder());
    key.use(netRig(port));
    key.key(true);
    ASSERT_TRUE(pttIs(*rigctld, true));

    rigctld->stop();
    // The first command after the loss is what discovers it.
    key.key(false);
    ASSERT_TRUE(test::waitFor([&] { return !problems().empty(); }));
    EXPECT_EQ(problems().front().kind, HamlibRadioKey::Problem::Kind::NotKeyed);

    // Back again (the radio switched on anew, rigctld restarted): it starts released, then keys.
    rigctld = std::make_unique<Rigctld>(port);
    ASSERT_TRUE(rigctld->answering());
    // The new rigctld starts keyed, so the release seen below has to come from the key opening the
    // rig again.
    ASSERT_TRUE(rigctld->setPtt(true));
    key.key(false);
    EXPECT_TRUE(pttIs(*rigctld, false));
    key.key(true);
    EXPECT_TRUE(pttIs(*rigctld, true));
    // The one report is that of the loss; opening the rig again adds nothing.
    EXPECT_EQ(problems().size(), 1u);
}

// Each rig fails at `use`, without a keying, and the report has to name it in words the operator
// can recognise. A known model appears by name, an unknown one by number, and a CM108 device
// without its model.
TEST_F(HamlibRadioKeyTest, RigsThatCannotBeOpenedSayWhy)
{
    const struct {
        const char* what;
        RigSettings rig;
        const char* named;
    } cases[] = {
        {"a model Hamlib does not know", {RigSettings::Ptt::Cat, 987654, QStringLiteral("/dev/null"), 0},
         "Hamlib model 987654, /dev/null"},
        {"a serial port that is not there", {RigSettings::Ptt::Cat, 1020, QStringLiteral("/dev/ttyQUOKKA_NONE"), 9600},
         "Yaesu FT-817, /dev/ttyQUOKKA_NONE"},
        {"a CM108 device that is not there", {RigSettings::Ptt::Cm108, 2, QStringLiteral("/dev/hidraw_quokka_none"), 0},
         "CM108, /dev/hidraw_quokka_none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The list belongs to the fixture and outlasts each round. It is emptied before the
        // round's key exists, so the wait below cannot be satisfied by the previous rig's report.
        problems_.clear();
        HamlibRadioKey key(recorder());
        key.use(c.rig);
        ASSERT_TRUE(test::waitFor([&] { return !problems().empty(); }));
        EXPECT_EQ(problems().front().kind, HamlibRadioKey::Problem::Kind::NotReached);
        EXPECT_EQ(problems().front().rig, QString::fromLatin1(c.named));
        EXPECT_FALSE(problems().front().reason.isEmpty());
    }
}
