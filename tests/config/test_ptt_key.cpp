// SPDX-License-Identifier: GPL-3.0-or-later
// The push-to-talk key's name in config.ini and the key it stands for, both ways.
#include "config/PttKey.h"

#include <gtest/gtest.h>

using namespace quokka;

TEST(PttKey, NamesStandForTheirKeysAndAnythingElseForTheControlKey)
{
    const struct {
        const char* name;
        int key;
    } cases[] = {
        {"Ctrl", Qt::Key_Control},
        {" ctrl ", Qt::Key_Control},
        {"Shift", Qt::Key_Shift},
        {"Alt", Qt::Key_Alt},
        {"Meta", Qt::Key_Meta},
        {"F13", Qt::Key_F13},   // what many foot switches send
        {"F24", Qt::Key_F24},
        {"Pause", Qt::Key_Pause},
        {"ScrollLock", Qt::Key_ScrollLock},
        {"Space", Qt::Key_Space},
        {"P", Qt::Key_P},
        // A combination never arrives as one key; nonsense and an empty value are the old default.
        {"Ctrl+F1", Qt::Key_Control},
        {"nonsense", Qt::Key_Control},
        {"", Qt::Key_Control},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PttKey::keyOf(QString::fromLatin1(c.name)), c.key);
    }
}

TEST(PttKey, EveryKeyChosenIsReadBackAsTheSameKey)
{
    for (int key : {int(Qt::Key_Control), int(Qt::Key_Shift), int(Qt::Key_Alt), int(Qt::Key_Meta), int(Qt::Key_F13),
                    int(Qt::Key_Pause), int(Qt::Key_Space), int(Qt::Key_Insert), int(Qt::Key_A), int(Qt::Key_5),
                    int(Qt::Key_MediaPlay)}) {
        const QString name = PttKey::nameOf(key);
        SCOPED_TRACE(name.toStdString());
        ASSERT_FALSE(name.isEmpty());
        EXPECT_EQ(PttKey::keyOf(name), key);
    }
    EXPECT_EQ(PttKey::nameOf(Qt::Key_Control), QStringLiteral("Ctrl"));
    EXPECT_TRUE(PttKey::nameOf(0).isEmpty());
    EXPECT_TRUE(PttKey::nameOf(Qt::Key_unknown).isEmpty());
}
