// SPDX-License-Identifier: GPL-3.0-or-later
// Test environment: no-keyring
// The whole client with a credential store that is absent, locked (its unlock prompt cannot be
// shown) or hung (the real gnome-keyring frozen with SIGSTOP: it owns the store's name on the
// private bus and answers nothing): start-up ends within the store's time-out and says the
// credentials could not be read, the window works, and Save keeps the other settings, keeps the
// secrets out of config.ini and says they were not stored; a hung store's late answers touch
// nothing. Each case prints how long start-up and Save waited and the longest time the
// window's loop stopped answering.
#include "app/ui/AppContext.h"
#include "audio/FileAudioDevice.h"
#include "base/EventLoopProbe.h"
#include "config/KeychainSecretStore.h"
#include "settings/ui/GeneralPage.h"
#include "settings/ui/PlatformsPage.h"
#include "settings/ui/SettingsFeature.h"
#include "settings/ui/SettingsPage.h"
#include "shell/MainWindow.h"
#include "shell/Toast.h"
#include "support/LocalNetwork.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"
#include "support/TempHome.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/prctl.h>

using namespace quokka;
using namespace std::chrono_literals;

namespace {

bool storeNameOwned()
{
    QProcess ask;
    ask.start(QStringLiteral("dbus-send"),
              {QStringLiteral("--session"), QStringLiteral("--print-reply"), QStringLiteral("--dest=org.freedesktop.DBus"),
               QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus.NameHasOwner"),
               QStringLiteral("string:org.freedesktop.secrets")});
    return ask.waitForFinished(5000) && ask.readAllStandardOutput().contains("boolean true");
}

// gnome-keyring's Secret Service on the test's private bus, with a keyring directory of its own.
// Started unlocked it takes entries; started again without the password, its login keyring is
// locked, and unlocking needs a prompt that this bus cannot show.
class PrivateKeyring {
public:
    ~PrivateKeyring() { stop(); }

    QString whyNot() const
    {
        if (QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("secret-tool")).isEmpty())
            return QStringLiteral("gnome-keyring-daemon or secret-tool is missing (Debian gnome-keyring, libsecret-tools)");
        return {};
    }

    bool start(bool unlocked)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir_.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.path());
        daemon_.setProcessEnvironment(env);
        daemon_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        daemon_.setStandardOutputFile(QProcess::nullDevice());
        daemon_.setStandardErrorFile(QProcess::nullDevice());
        QStringList arguments{QStringLiteral("--foreground"), QStringLiteral("--components=secrets")};
        if (unlocked)
            arguments << QStringLiteral("--unlock");
        daemon_.start(QStringLiteral("gnome-keyring-daemon"), arguments);
        if (!daemon_.waitForStarted())
            return false;
        if (unlocked)
            daemon_.write("keyring-password");
        daemon_.closeWriteChannel();
        return test::waitFor([] { return storeNameOwned(); });
    }

    // A frozen daemon keeps its name and its connections but answers nothing until it thaws.
    void freeze() { ::kill(pid_t(daemon_.processId()), SIGSTOP); }
    void thaw() { ::kill(pid_t(daemon_.processId()), SIGCONT); }

    void stop()
    {
        if (daemon_.state() == QProcess::NotRunning)
            return;
        thaw();
        daemon_.terminate();
        daemon_.waitForFinished(5000);
        test::waitFor([] { return !storeNameOwned(); });
    }

    // Stores an entry as the client's store does, from a process of its own, so that this
    // program's connection to the store starts fresh with the locked daemon.
    bool storeEntry(const QString& key, const QByteArray& value)
    {
        QProcess tool;
        tool.start(QStringLiteral("secret-tool"),
                   {QStringLiteral("store"), QStringLiteral("--label=test"), QStringLiteral("user"), key,
                    QStringLiteral("server"), QString::fromLatin1(KeychainSecretStore::kServiceName),
                    QStringLiteral("type"), QStringLiteral("plaintext")});
        tool.write(value);
        tool.closeWriteChannel();
        return tool.waitForFinished(10000) && tool.exitCode() == 0;
    }

private:
    QTemporaryDir dir_;
    QProcess daemon_;
};

enum class StoreFault { Absent, Locked, Hung };

struct Scenario {
    const char* name;
    StoreFault fault;
};

class CredentialStoreFaults : public ::testing::TestWithParam<Scenario> {
protected:
    void SetUp() override
    {
        test::ensureApplication();
        ASSERT_FALSE(storeNameOwned()) << "the private bus starts without a store";
        switch (GetParam().fault) {
        case StoreFault::Absent:
            break;
        case StoreFault::Locked:
            if (!keyring.whyNot().isEmpty())
                GTEST_SKIP() << keyring.whyNot().toStdString();
            ASSERT_TRUE(keyring.start(true));
            ASSERT_TRUE(keyring.storeEntry(QStringLiteral("code"), "2468"));
            keyring.stop();
            ASSERT_TRUE(keyring.start(false));
            break;
        case StoreFault::Hung:
            if (!keyring.whyNot().isEmpty())
                GTEST_SKIP() << keyring.whyNot().toStdString();
            ASSERT_TRUE(keyring.start(true));
            keyring.freeze();
            break;
        }
    }

    void TearDown() override
    {
        if (!client)
            return;
        test::processEventsFor(50); // a stall at the very end shows in the next tick
        std::printf("[ stall    ] %s: start-up waited %lld ms, Save's answer %lld ms; longest GUI stall %.1f ms, "
                    "p99.9 %.1f ms over %lld ticks\n",
                    GetParam().name, static_cast<long long>(startMs), static_cast<long long>(saveMs),
                    probe.longestStallMs(), probe.latenessPercentileMs(0.999), static_cast<long long>(probe.ticks()));
        client.reset();
    }

    QString toastText() const
    {
        const auto* label = client->toast().current() ? client->toast().current()->findChild<QLabel*>() : nullptr;
        return label ? label->text() : QString();
    }

    PrivateKeyring keyring;
    test::FileAudioDevice audio; // before the client: PortAudio must see the test's ALSA set-up
    test::LocalNetwork network{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    test::TempHome home;
    test::ScriptedDialogs dialogs;
    std::unique_ptr<AppContext> client;
    EventLoopProbe probe;
    qint64 startMs = 0;
    qint64 saveMs = 0;
};

} // namespace

TEST_P(CredentialStoreFaults, StartUpEndsSaysSoAndSaveKeepsTheSecretsOutOfTheFile)
{
    home.writeConfig(network.configFor("myCall = LU1ABC"));
    client = std::make_unique<AppContext>(AppPaths(home.path(), home.path()), dialogs,
                                          std::make_unique<KeychainSecretStore>());
    client->setQuitHandler([](int) { ADD_FAILURE() << "the program ended"; });
    probe.start();
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(client->start(), 0);
    startMs = clock.elapsed();
    probe.reset(); // start-up builds the window before it shows; what follows is the window's

    // The window is up, and the operator learns why the login may lack its code.
    EXPECT_TRUE(client->window().isVisible());
    EXPECT_TRUE(toastText().startsWith(client->texts()("SECRETS_NOT_READ"))) << toastText().toStdString();
    EXPECT_GT(toastText().size(), client->texts()("SECRETS_NOT_READ").size()) << "with the store's own reason";
    EXPECT_EQ(client->settings().accessCode, Settings().accessCode) << "the default, as the file has none";

    SettingsPage& page = client->feature<SettingsFeature>().page();
    page.general()->ownCallsignEdit()->setText(QStringLiteral("LU9NEW"));
    page.platforms()->qrzPasswordEdit()->setText(QStringLiteral("s3cret-pass"));
    page.platforms()->qrzApiKeyEdit()->setText(QStringLiteral("ABCD-1234"));
    dialogs.shown.clear();
    clock.restart();
    client->feature<SettingsFeature>().save();
    EXPECT_EQ(client->settings().callsign, QStringLiteral("LU9NEW")) << "saved without waiting on the store";
    ASSERT_TRUE(test::waitFor([&] { return !dialogs.shown.isEmpty(); }, 30000));
    saveMs = clock.elapsed();
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(client->texts()("SECRETS_NOT_STORED"))) << dialogs.shown[0].text.toStdString();
    const QByteArray saved = home.readConfig();
    EXPECT_TRUE(saved.contains("myCall = LU9NEW\n"));
    for (const char* secret : {"ABCD-1234", "s3cret-pass", "code =", "passQRZ", "apikey_QRZ"})
        EXPECT_FALSE(saved.contains(secret)) << secret;
    EXPECT_EQ(client->settings().qrzPassword, QStringLiteral("s3cret-pass")) << "kept for this run";

    if (GetParam().fault != StoreFault::Hung)
        return;
    // The store wakes up: the late answers to the calls given up on touch nothing.
    keyring.thaw();
    dialogs.shown.clear();
    test::processEventsFor(1500);
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(client->settings().qrzPassword, QStringLiteral("s3cret-pass"));
}

INSTANTIATE_TEST_SUITE_P(Stores, CredentialStoreFaults,
                         ::testing::Values(Scenario{"absent", StoreFault::Absent}, Scenario{"locked", StoreFault::Locked},
                                           Scenario{"hung", StoreFault::Hung}),
                         [](const ::testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });
