// SPDX-License-Identifier: GPL-3.0-or-later
// Test environment: no-keyring
// Runs on a D-Bus session where nothing provides a credential store.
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

// Runs the settings reader and writer where every call to the credential store fails, and checks
// that the rest of the configuration still works. Secrets then come from the file, the failure is
// reported in the result of the read or save, and a save writes the ordinary settings but no new
// secret. The application object is static, as are argc and argv, because it refers to them as
// long as it lives.
class NoKeyring : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "test_nokeyring_secrets";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }

    QString path() const { return home.configPath(); }

    void writeFile(const QByteArray& bytes) const { home.writeConfig(bytes); }

    QString fileText() const
    {
        EXPECT_TRUE(QFile::exists(path()));
        return QString::fromUtf8(home.readConfig());
    }

    test::TempHome home;
    KeychainSecretStore store;
    DeviceLists devices;
};

TEST_F(NoKeyring, EveryCallReportsTheStoreErrorNeverAMissingEntry)
{
    const SecretStore::Lookup lookup = store.read(QStringLiteral("code"));
    EXPECT_FALSE(lookup.value);
    // A missing entry would have no value and no error. Here the error must be set, so that the
    // reader does not take a failed store for one that holds no secret.
    ASSERT_TRUE(lookup.error);
    EXPECT_FALSE(lookup.error->isEmpty());
    // write() and remove() return the error, if there was one, so true means that the call failed.
    EXPECT_TRUE(store.write(QStringLiteral("code"), QStringLiteral("1")));
    EXPECT_TRUE(store.remove(QStringLiteral("code")));
}

TEST_F(NoKeyring, OldFileSecretsAreReadAndTheMissingStoreReported)
{
    writeFile("[DEFAULTS]\ncode = 5555\npassQRZ = from-file\n");
    ConfigFile file(path());
    Settings s;
    const auto result = SettingsReader::readSettings(file, s, devices, store);
    EXPECT_TRUE(result.secretStoreError);
    EXPECT_EQ(s.accessCode, "5555");
    EXPECT_EQ(s.qrzPassword, "from-file");
    // The file has no passeQSL line and the store gave nothing, so the default, an empty password,
    // stays.
    EXPECT_EQ(s.eqslPassword, "");
}

TEST_F(NoKeyring, SaveStoresTheOtherSettingsReportsTheStoreAndWritesNoSecret)
{
    writeFile("[DEFAULTS]\nmyCall = LU1ABC\ncode = 5555\n");
    ConfigFile file(path());
    Settings inForce;
    SettingsReader::readSettings(file, inForce, devices, store);

    Settings values = inForce;
    values.callsign = QStringLiteral("LU9NEW");
    values.accessCode = QStringLiteral("8642");
    values.eqslPassword = QStringLiteral("eqsl-pass");
    values.qrzPassword = QStringLiteral("qrz-pass");
    values.qrzApiKey = QStringLiteral("AB12-CD34");
    const auto result = SettingsWriter::save(file, values, store);

    // The failed store does not make save() throw. The caller learns of it only from this result,
    // while the file has been written.
    EXPECT_FALSE(result.secretsStored());
    ASSERT_TRUE(result.secretStoreError);
    EXPECT_FALSE(result.secretStoreError->isEmpty());

    const QString text = fileText();
    // The line end in the searched text pins the whole value, so a longer callsign with the same
    // beginning would not match.
    EXPECT_TRUE(text.contains(QLatin1String("myCall = LU9NEW\n")));
    // Nothing new in clear text; the old file's code stays until the store has one, so that the
    // next start can still log in.
    EXPECT_TRUE(text.contains(QLatin1String("code = 5555\n")));
    // code is left out of this list because its old line is still in the file, as checked above.
    for (const char* key : {"passeQSL", "passQRZ", "apikey_QRZ"})
        EXPECT_FALSE(text.contains(QString::fromLatin1(key) + QLatin1String(" ="))) << key;
    for (const char* secret : {"8642", "eqsl-pass", "qrz-pass", "AB12-CD34"})
        EXPECT_FALSE(text.contains(QLatin1String(secret))) << secret;

    // What the next start reads while the store is still missing: the file's code, and the
    // values in force for what the file does not hold.
    inForce = values;
    const auto reread = SettingsReader::readSettings(file, inForce, devices, store);
    EXPECT_TRUE(reread.secretStoreError);
    EXPECT_EQ(inForce.callsign, "LU9NEW");
    // The new code 8642 existed only in memory, so the 5555 still in the file replaces it at this
    // read.
    EXPECT_EQ(inForce.accessCode, "5555");
    EXPECT_EQ(inForce.eqslPassword, "eqsl-pass");
    EXPECT_EQ(inForce.qrzPassword, "qrz-pass");
    EXPECT_EQ(inForce.qrzApiKey, "AB12-CD34");
}

} // namespace
