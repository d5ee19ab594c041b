// SPDX-License-Identifier: GPL-3.0-or-later
// Test environment: no-keyring
// Save with no credential store on the bus: everything else is saved, the secrets are kept for
// this run only, the operator is told, and nothing secret reaches config.ini.
#include "app/ui/AppContext.h"
#include "settings/ui/SettingsFeature.h"
#include "config/KeychainSecretStore.h"
#include "settings/ui/GeneralPage.h"
#include "settings/ui/PlatformsPage.h"
#include "settings/ui/SettingsPage.h"
#include "support/LocalNetwork.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"
#include "support/TempHome.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using namespace quokka;

TEST(SaveWithoutCredentialStore, KeepsSecretsOutOfTheFileAndSaysSo)
{
    test::LocalNetwork network("SaveWithoutCredentialStore");
    test::TempHome home;
    home.writeConfig(network.configFor({}));
    test::ScriptedDialogs dialogs;
    AppContext client(AppPaths(home.path(), home.path()), dialogs, std::make_unique<KeychainSecretStore>());
    ASSERT_EQ(client.start(), 0);

    SettingsPage& page = client.feature<SettingsFeature>().page();
    page.general()->ownCallsignEdit()->setText(QStringLiteral("LU1ABC"));
    page.platforms()->qrzPasswordEdit()->setText(QStringLiteral("s3cret-pass"));
    page.platforms()->qrzApiKeyEdit()->setText(QStringLiteral("ABCD-1234-EFGH"));

    client.feature<SettingsFeature>().save();

    // The store answers on its own thread; its refusal comes as a box once it has.
    ASSERT_TRUE(test::waitFor([&] { return dialogs.shown.size() == 1; }, 20000));
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("Error"));
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(client.texts()("SECRETS_NOT_STORED")));
    const QByteArray saved = home.readConfig();
    EXPECT_TRUE(saved.contains("myCall = LU1ABC\n"));
    for (const char* secret : {"s3cret-pass", "ABCD-1234-EFGH", "passQRZ", "apikey_QRZ", "code ="})
        EXPECT_FALSE(saved.contains(secret)) << secret;
    EXPECT_EQ(client.settings().qrzPassword, QStringLiteral("s3cret-pass")) << "kept for this run";
    EXPECT_EQ(client.settings().qrzApiKey, QStringLiteral("ABCD-1234-EFGH"));
}
