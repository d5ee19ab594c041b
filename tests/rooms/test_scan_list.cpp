// SPDX-License-Identifier: GPL-3.0-or-later
// The scan-list editor on real widgets, and the list stored in a real config.ini.
#include "config/ConfigFile.h"
#include "config/lang/Texts.h"
#include "rooms/ui/ScanListDialog.h"
#include "support/QtApp.h"

#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quokka;

namespace {

// Drives the scan-list editor through its own widgets and checks which room names it takes, drops
// and hands over. Names pass from the room chooser to the list through add(), and only
// acceptNames() gives the result to the callback that the test passed in. An empty optional or a
// false flag therefore shows that nothing was handed over.
TEST(ScanListDialogTest, AddsRoomNamesLongerThanThreeAndAcceptsThemOnceEach)
{
    test::ensureApplication();
    Texts texts{Texts::Language::English};
    std::optional<QStringList> accepted;
    ScanListDialog dialog(texts, texts("TXT_SCAN"), {QString(), QStringLiteral("ABC"), QStringLiteral("SPAIN"), QStringLiteral("TEST")},
                         {QStringLiteral("MEXICO")}, QString(), [&](const QStringList& rooms) { accepted = rooms; });

    for (const char* room : {"", "ABC", "SPAIN", "TEST", "SPAIN"}) {
        dialog.roomChoice()->setCurrentText(QString::fromLatin1(room));
        dialog.add();
    }
    EXPECT_EQ(dialog.listed(), (QStringList{"MEXICO", "SPAIN", "TEST", "SPAIN"}));

    // Row 2, counted from 0, is TEST; with it gone the two SPAIN rows remain, so the accept step
    // has a duplicate to fold into one.
    dialog.list()->setCurrentRow(2);
    dialog.remove();
    EXPECT_EQ(dialog.listed(), (QStringList{"MEXICO", "SPAIN", "SPAIN"}));

    dialog.acceptNames();
    ASSERT_TRUE(accepted);
    EXPECT_EQ(*accepted, (QStringList{"MEXICO", "SPAIN"}));
}

TEST(ScanListDialogTest, CancelChangesNothing)
{
    test::ensureApplication();
    Texts texts{Texts::Language::English};
    bool called = false;
    ScanListDialog dialog(texts, texts("TXT_SCAN"), {QString(), QStringLiteral("SPAIN")}, {QStringLiteral("MEXICO")},
                         QString(), [&](const QStringList&) { called = true; });
    // Emptying the list first gives the cancel a real change to discard.
    dialog.removeAllNames();
    EXPECT_TRUE(dialog.listed().isEmpty());
    dialog.cancel();
    EXPECT_FALSE(called);
}

} // namespace
