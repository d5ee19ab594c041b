// SPDX-License-Identifier: GPL-3.0-or-later
// The alarm editor on real widgets: typing, the Add rule, Remove, Remove All, and what Accept and
// Cancel hand on.
#include "config/lang/Texts.h"
#include "alarms/ui/AlarmListDialog.h"
#include "support/QtApp.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace quokka;

namespace {

// Drives the alarm list editor with simulated keys and clicks, then compares the lines it lists,
// the text left in its entry and its dialog result. open() builds each dialog on a starting list
// and gives it a callback that appends to the fixture's accepted vector. That vector's size
// therefore counts the hand-overs of every dialog opened within one test. googletest makes a new
// fixture for each test, so the count starts at zero.
class AlarmListDialogTest : public ::testing::Test {
protected:
    void SetUp() override { test::ensureApplication(); }

    // The callback captures the fixture, so a dialog must not outlive its test. show() returns at
    // once where exec() would block, which leaves the test free to send input.
    std::unique_ptr<AlarmListDialog> open(const QStringList& watched)
    {
        auto dialog = std::make_unique<AlarmListDialog>(texts, QStringLiteral("Alarms"), watched, QString(),
                                                     [this](const QStringList& calls) { accepted.push_back(calls); });
        dialog->show();
        return dialog;
    }

    Texts texts{Texts::Language::English};
    std::vector<QStringList> accepted;
};

TEST_F(AlarmListDialogTest, AddsTypedCallsignsLongerThanThreeCharactersUpperCased)
{
    struct Case {
        const char* typed;
        QStringList listed;
        QString entryAfter;
    };
    // Four characters is the shortest call accepted. The refused "ab1" still comes back as "AB1",
    // so upper-casing does not depend on the call being added.
    const Case cases[] = {
        {"lu1abc", {"LU1ABC"}, ""},
        {"lu1a", {"LU1A"}, ""},
        {"ab1", {}, "AB1"}, // too short: stays in the entry, nothing added
        {"", {}, ""},
    };
    for (const Case& c : cases) {
        // A new dialog for each case keeps a refused "AB1" from running into the next typed text.
        auto dialog = open({});
        QTest::keyClicks(dialog->entry(), QString::fromLatin1(c.typed));
        QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
        EXPECT_EQ(dialog->listed(), c.listed) << c.typed;
        EXPECT_EQ(dialog->entry()->text(), c.entryAfter) << c.typed;
    }
}

TEST_F(AlarmListDialogTest, ReturnInTheEntryDoesNotAcceptTheDialog)
{
    auto dialog = open({"AA1AA"});
    QTest::keyClicks(dialog->entry(), "lu1abc");
    QTest::keyClick(dialog->entry(), Qt::Key_Return);
    EXPECT_TRUE(accepted.empty());
    EXPECT_NE(dialog->result(), QDialog::Accepted);
}

TEST_F(AlarmListDialogTest, RemovesTheSelectedLineOrAll)
{
    auto dialog = open({"AA1AA", "BB2BB", "CC3CC"});
    QTest::mouseClick(dialog->removeButton(), Qt::LeftButton); // nothing selected: nothing removed
    EXPECT_EQ(dialog->listed(), QStringList({"AA1AA", "BB2BB", "CC3CC"}));
    // Rows count from zero, so this selects BB2BB.
    dialog->list()->setCurrentRow(1);
    QTest::mouseClick(dialog->removeButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->listed(), QStringList({"AA1AA", "CC3CC"}));
    QTest::mouseClick(dialog->removeAllButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog->listed().isEmpty());
}

TEST_F(AlarmListDialogTest, AcceptHandsOnEachCallsignOnceCancelNothing)
{
    auto dialog = open({"AA1AA"});
    // The typed "aa1aa" equals the starting entry once upper-cased, so the list holds two pairs of
    // duplicates.
    for (const char* call : {"lu1abc", "aa1aa", "lu1abc"}) {
        QTest::keyClicks(dialog->entry(), call);
        QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
    }
    EXPECT_EQ(dialog->listed(), QStringList({"AA1AA", "LU1ABC", "AA1AA", "LU1ABC"})); // duplicates shown
    QTest::mouseClick(dialog->acceptButton(), Qt::LeftButton);
    ASSERT_EQ(accepted.size(), 1u);
    // Four listed lines become two, in the order of their first appearance.
    EXPECT_EQ(accepted[0], QStringList({"AA1AA", "LU1ABC"}));
    EXPECT_EQ(dialog->result(), QDialog::Accepted);

    auto cancelled = open({"AA1AA"});
    QTest::mouseClick(cancelled->removeAllButton(), Qt::LeftButton);
    QTest::mouseClick(cancelled->cancelButton(), Qt::LeftButton);
    auto closed = open({"AA1AA"});
    QTest::mouseClick(closed->removeAllButton(), Qt::LeftButton);
    closed->close();
    // The one hand-over is still the first dialog's: the emptied lists of the cancelled and closed
    // dialogs went nowhere.
    EXPECT_EQ(accepted.size(), 1u);
    EXPECT_EQ(cancelled->result(), QDialog::Rejected);
    EXPECT_EQ(closed->result(), QDialog::Rejected);
}

} // namespace
