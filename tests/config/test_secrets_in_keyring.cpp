// SPDX-License-Identifier: GPL-3.0-or-later
// Test environment: keyring
// Runs inside a private D-Bus session with an unlocked gnome-keyring.
#include "config/ConfigFile.h"
#include "config/KeychainSecretStore.h"
#include "config/Settings.h"
#include "config/SettingsReader.h"
#include "config/SettingsWriter.h"
#include "audio/AudioDevices.h"

#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

using namespace quokka;

namespace {

// Saves and reads settings against a real credential store, and checks that secrets end up there
// and not in the configuration file. The keyring outlives a single test, so the fixture removes
// the entries under these names before each one, while the home directory is new each time.
// SettingsReader fills a Settings from file and store, SettingsWriter saves a changed copy, and a
// second ConfigFile on the same path plays the next start.
const char* const kSecretKeys[] = {"code", "passeQSL", "passQRZ", "apikey_QRZ"};

class KeyringSecrets : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // QCoreApplication keeps a reference to argc and uses argv for as long as it lives, so
        // these are static like the application itself. Being static also means that it is made
        // only once in the process.
        static int argc = 1;
        static char name[] = "test_keyring_secrets";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }

    void SetUp() override
    {
        // remove() returns an error or nothing, so ASSERT_FALSE means that it worked, also for a
        // key that was never stored.
        for (const char* key : kSecretKeys)
            ASSERT_FALSE(store.remove(QString::fromLatin1(key))) << key;
    }

    QString path() const { return home.configPath(); }

    QString fileText() const
    {
        EXPECT_TRUE(QFile::exists(path()));
        return QString::fromUtf8(home.readConfig());
    }

    test::TempHome home;
    KeychainSecretStore store;
    DeviceLists devices;
};

TEST_F(KeyringSecrets, StoreWritesReadsOverwritesAndRemoves)
{
    const QString key = QStringLiteral("passQRZ");
    // A missing entry has neither value nor error. That is how a caller tells it from a store that
    // failed.
    SecretStore::Lookup missing = store.read(key);
    EXPECT_FALSE(missing.value);
    EXPECT_FALSE(missing.error);

    // Each round overwrites the one before. The last value is the empty string, which must come
    // back as a stored value and not as a missing entry.
    for (const QString& value : {QStringLiteral("first"), QStringLiteral("sëcond ; with = odd % chars"), QString()}) {
        ASSERT_FALSE(store.write(key, value));
        const SecretStore::Lookup found = store.read(key);
        EXPECT_FALSE(found.error);
        EXPECT_EQ(found.value, value);
    }

    EXPECT_FALSE(store.remove(key));
    EXPECT_FALSE(store.read(key).value);
    EXPECT_FALSE(store.remove(key)); // removing what is not there works
}

TEST_F(KeyringSecrets, SavePutsTheFourSecretsInTheStoreAndNeverInTheFile)
{
    ConfigFile file(path());
    file.ensureExists();
    Settings inForce;
    SettingsReader::readSettings(file, inForce, devices, store);

    Settings values = inForce;
    values.accessCode = QStringLiteral("8642");
    values.eqslPassword = QStringLiteral("eqsl-pass");
    values.qrzPassword = QStringLiteral("qrz-pass");
    values.qrzApiKey = QStringLiteral("AB12-CD34");
    const auto result = SettingsWriter::save(file, values, store);
    ASSERT_TRUE(result.secretsStored()) << result.secretStoreError->toStdString();

    const QString text = fileText();
    // The key followed by " =" is how the writer puts an entry in the file, so this also catches a
    // secret key written with an empty value.
    for (const char* key : kSecretKeys)
        EXPECT_FALSE(text.contains(QString::fromLatin1(key) + QLatin1String(" ="))) << key;
    for (const char* secret : {"8642", "eqsl-pass", "qrz-pass", "AB12-CD34"})
        EXPECT_FALSE(text.contains(QLatin1String(secret))) << secret;

    // A later start reads them back from the store.
    ConfigFile nextStart(path());
    // Starts from defaults, so the secrets checked below cannot be left over from the values that
    // were saved.
    Settings fresh;
    const auto read = SettingsReader::readSettings(nextStart, fresh, devices, store);
    EXPECT_FALSE(read.secretStoreError);
    EXPECT_EQ(fresh.accessCode, "8642");
    EXPECT_EQ(fresh.eqslPassword, "eqsl-pass");
    EXPECT_EQ(fresh.qrzPassword, "qrz-pass");
    EXPECT_EQ(fresh.qrzApiKey, "AB12-CD34");
}

TEST_F(KeyringSecrets, CodeOfAnOldFileIsUsedThenMovesToTheStoreAtTheNextSave)
{
    {
        // The inner block destroys the QFile, which flushes and closes it, before ConfigFile opens
        // the same path.
        QFile old(path());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("[DEFAULTS]\nmyCall = LU1ABC\ncode = 5555\n");
    }
    ConfigFile file(path());
    Settings inForce;
    SettingsReader::readSettings(file, inForce, devices, store);
    EXPECT_EQ(inForce.accessCode, "5555");

    // Nothing was edited here: saving the values just read is enough to move the code 5555 from
    // the file to the store.
    ASSERT_TRUE(SettingsWriter::save(file, inForce, store).secretsStored());
    EXPECT_FALSE(fileText().contains(QLatin1String("5555")));
    EXPECT_EQ(store.read(QStringLiteral("code")).value, "5555");

    // The store's entry wins over a stale file value.
    {
        QFile stale(path());
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The file now says 0000 while the store still holds 5555, so the result shows which of
        // the two is used.
        stale.write("[DEFAULTS]\ncode = 0000\n");
    }
    ConfigFile nextStart(path());
    Settings fresh;
    SettingsReader::readSettings(nextStart, fresh, devices, store);
    EXPECT_EQ(fresh.accessCode, "5555");
}

} // namespace
