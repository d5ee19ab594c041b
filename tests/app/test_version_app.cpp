// SPDX-License-Identifier: GPL-3.0-or-later
// Test environment: no-keyring
// The version check at start-up against the local update site, and the About tab.
#include "app/LinkAppFixture.h"
#include "app/VersionCheck.h"
#include "app/ui/AboutPage.h"
#include "shell/MainWindow.h"

#include <QLabel>
#include <QTabWidget>

using namespace quokka;
using namespace std::chrono_literals;

// Checks the version comparison on its own, then runs the whole client against a VERSION page that
// the test puts on the local web server, and reads the dialogs the fixture recorded. The page must
// be set before start(), or the check at start-up could fetch something else.
TEST(VersionCheck, ALaterVersionIsOneWithHigherNumbers)
{
    // Parts compare as whole numbers, not as decimals or text: against 0.12, 0.100 is newer since
    // 100 > 12, and 0.9 is not since 9 < 12. Malformed or empty text never counts as newer.
    const struct {
        const char* latest;
        bool newer;
    } cases[] = {
        {"0.13", true}, {"0.12.1", true}, {"1.0", true}, {"0.100", true},
        {"0.12", false}, {"0.11", false}, {"0.9", false}, {"0.12.0", false},
        {"", false}, {"0.13 beta", false}, {"<html>", false}, {"0..13", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VersionCheck::isNewer(QString::fromLatin1(c.latest), QStringLiteral("0.12")), c.newer) << c.latest;
}

namespace {
using VersionAppTest = test::LinkAppFixture;
} // namespace

TEST_F(VersionAppTest, ANewerVersionIsAnnouncedOnceAndTheAboutTabShowsTheCredits)
{
    network.net().setWebOverride(QStringLiteral("/software/version_nacional/VERSION"), {200, " 0.13\r\n", "text/plain"});
    start();
    ASSERT_TRUE(test::waitFor([&] { return !dialogs.shown.isEmpty(); }));
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("Info"));
    EXPECT_EQ(dialogs.shown[0].text, client->texts().format("VERSION_NEW", QStringLiteral("0.13")));
    // A second announcement would come later than the first, so give it time before counting.
    test::processEventsFor(300);
    EXPECT_EQ(dialogs.shown.size(), 1);

    auto* about = qobject_cast<AboutPage*>(client->window().tabs()->widget(MainWindow::TabAbout));
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->message()->text().startsWith(client->texts()("aboutText00")));
    EXPECT_TRUE(about->message()->text().endsWith(client->texts()("aboutText10")));
}

TEST_F(VersionAppTest, TheRunningVersionAnnouncesNothing)
{
    network.net().setWebOverride(QStringLiteral("/software/version_nacional/VERSION"), {200, "0.12\n", "text/plain"});
    start();
    // No event marks a dialog that stays away, so the full second has to pass.
    test::processEventsFor(1000);
    EXPECT_TRUE(dialogs.shown.isEmpty());
}
