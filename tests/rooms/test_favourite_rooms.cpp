// SPDX-License-Identifier: GPL-3.0-or-later
// The favourite rooms in a real logbook database, and the room box's menu on real combo boxes.
#include "logbook/LogbookDb.h"
#include "rooms/FavouriteRooms.h"
#include "rooms/ui/FavouritesMenu.h"
#include "support/QtApp.h"

#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quokka;

namespace {

// Checks that favourite rooms are stored per master in a logbook file, answered from memory after
// the first read, and changed through the room box's menu only where that makes sense. The base
// fixture makes a fresh database in a temporary directory, and the tests read it back through
// names(). The menu fixture adds two combo boxes whose current texts decide whether adding or
// removing is allowed. The database has to exist before a favourite can be written.
const QString kMasterA = QStringLiteral("master-a.example");
const QString kMasterB = QStringLiteral("master-b.example");

class FavouriteRoomsTest : public ::testing::Test {
protected:
    // A failed assertion in SetUp keeps the test body from running without a database.
    void SetUp() override { ASSERT_TRUE(LogbookDb(file).createDatabase()); }

    QStringList names(const QString& master) const
    {
        QStringList rooms;
        for (const FavouriteRoom& row : favourites.favouritesOf(master))
            rooms << row.room;
        return rooms;
    }

    // Members are built in this order and destroyed in reverse: the path needs the directory, the
    // favourites need the path, and the directory is removed last.
    QTemporaryDir dir;
    QString file = LogbookDb::fileIn(dir.path());
    FavouriteRooms favourites{file};
};

TEST_F(FavouriteRoomsTest, EachMasterKeepsItsOwnRoomsOnceEach)
{
    EXPECT_TRUE(favourites.addFavourite(QStringLiteral("SPAIN"), kMasterA));
    // Blanks around room and master are trimmed, so this names the row that is already there.
    // Adding it again still returns true but makes no second row.
    EXPECT_TRUE(favourites.addFavourite(QStringLiteral(" SPAIN "), QStringLiteral(" ") + kMasterA));
    EXPECT_TRUE(favourites.addFavourite(QStringLiteral("ARGENTINA"), kMasterA));
    EXPECT_TRUE(favourites.addFavourite(QStringLiteral("SPAIN"), kMasterB));

    EXPECT_EQ(names(kMasterA), (QStringList{"ARGENTINA", "SPAIN"})) << "one row per room, ordered by room";
    EXPECT_EQ(names(kMasterB), QStringList{"SPAIN"});
    EXPECT_TRUE(names(QStringLiteral("elsewhere")).isEmpty());

    const std::optional<FavouriteRoom> found = favourites.findFavourite(QStringLiteral("SPAIN"), kMasterA);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->room, QStringLiteral("SPAIN"));
    EXPECT_FALSE(favourites.findFavourite(QStringLiteral("MEXICO"), kMasterA));

    // SPAIN is stored under both masters, so a removal that matched the room alone would show in
    // the last check.
    EXPECT_TRUE(favourites.removeFavourite(QStringLiteral("SPAIN"), kMasterA));
    EXPECT_EQ(names(kMasterA), QStringList{"ARGENTINA"});
    EXPECT_EQ(names(kMasterB), QStringList{"SPAIN"}) << "the other master keeps its favourite";
}

TEST_F(FavouriteRoomsTest, NamesThatLookLikeSqlAreStoredAsText)
{
    // The quote would end a string literal if the name were pasted into a statement, and the rest
    // would empty the table. SPAIN is added first so that such a loss would be seen.
    const QString hostile = QStringLiteral("X'); DELETE FROM favoritos; --");
    EXPECT_TRUE(favourites.addFavourite(QStringLiteral("SPAIN"), kMasterA));
    EXPECT_TRUE(favourites.addFavourite(hostile, kMasterA));
    EXPECT_TRUE(favourites.removeFavourite(hostile, kMasterA));
    EXPECT_EQ(names(kMasterA), QStringList{"SPAIN"});
}

TEST_F(FavouriteRoomsTest, AnswersFromMemoryOnceReadAndWritesThrough)
{
    EXPECT_TRUE(favourites.addFavourite(QStringLiteral("SPAIN"), kMasterA));
    EXPECT_TRUE(favourites.addFavourite(QStringLiteral("TEST"), kMasterA));
    EXPECT_TRUE(favourites.removeFavourite(QStringLiteral("TEST"), kMasterA));
    EXPECT_EQ(names(kMasterA), QStringList{"SPAIN"});
    // A second object on the same file has nothing in memory, so its answer shows what was really
    // written.
    EXPECT_EQ(FavouriteRooms(file).favouritesOf(kMasterA).size(), 1) << "every change is in the file at once";

    // The room boxes ask at every rebuild: what was read once is not read again.
    ASSERT_TRUE(QFile::remove(file));
    // The file is gone, so this answer can only come from memory.
    EXPECT_EQ(names(kMasterA), QStringList{"SPAIN"});
    EXPECT_TRUE(favourites.findFavourite(QStringLiteral("SPAIN"), kMasterA));
    // A write that cannot reach the file changes nothing, in the file or in memory.
    EXPECT_FALSE(favourites.addFavourite(QStringLiteral("TEST"), kMasterA));
    // Memory may change only after the write has succeeded; otherwise TEST would be listed here
    // without being stored.
    EXPECT_EQ(names(kMasterA), QStringList{"SPAIN"});
}

TEST(FavouriteRoomsNoFile, AMissingDatabaseIsNeitherCreatedNorReported)
{
    QTemporaryDir dir;
    const QString file = LogbookDb::fileIn(dir.path());
    FavouriteRooms favourites(file);
    EXPECT_FALSE(favourites.addFavourite(QStringLiteral("SPAIN"), kMasterA));
    EXPECT_FALSE(favourites.removeFavourite(QStringLiteral("SPAIN"), kMasterA));
    EXPECT_TRUE(favourites.favouritesOf(kMasterA).isEmpty());
    EXPECT_FALSE(QFile::exists(file));

    // Once the logbook has made the file, the favourites are there to read and write.
    ASSERT_TRUE(LogbookDb(file).createDatabase());
    // The same object was asked while there was no file. Its empty answer from then must not be
    // remembered as if the table had been read.
    EXPECT_TRUE(favourites.addFavourite(QStringLiteral("SPAIN"), kMasterA));
    ASSERT_EQ(favourites.favouritesOf(kMasterA).size(), 1);
    EXPECT_EQ(favourites.favouritesOf(kMasterA).front().room, QStringLiteral("SPAIN"));
}

// The menu on real combo boxes; the country box offers a country and the favourites entry.
class FavouritesMenuTest : public FavouriteRoomsTest {
protected:
    void SetUp() override
    {
        // Overriding SetUp replaces the inherited one, so the database is only created because of
        // this call.
        FavouriteRoomsTest::SetUp();
        countryCombo.addItems({QStringLiteral("ALL"), QStringLiteral("BOOKMARKS"), QStringLiteral("SPAIN")});
        roomCombo.addItems({QStringLiteral("DEVTEST"), QStringLiteral("SPAIN"), QStringLiteral("TEST")});
    }

    void show(const char* country, const char* room)
    {
        countryCombo.setCurrentText(QString::fromLatin1(country));
        // An unknown room gives index -1, which leaves the box without a selection.
        roomCombo.setCurrentIndex(roomCombo.findText(QString::fromLatin1(room)));
    }

    // Widgets need the application before they are built.
    bool application = (test::ensureApplication(), true);
    QComboBox countryCombo;
    QComboBox roomCombo;
    // Counts the calls by which the menu asks for the favourites to be listed again.
    int favouritesShown = 0;
    // Comes after the boxes and the counter it uses, because members are initialised in the order
    // they are declared. The master is passed as a function that the menu can call for the current
    // one.
    FavouritesMenu menu{{countryCombo, roomCombo, favourites, QStringLiteral("BOOKMARKS"), [] { return kMasterA; },
                         [this] { ++favouritesShown; }}};
};

TEST_F(FavouritesMenuTest, AddsOnlyFromACountryAndRemovesOnlyFromTheFavourites)
{
    // Fatal on a mismatch, since the two actions are read by index next.
    ASSERT_EQ(menu.menu().actions().size(), 2);
    EXPECT_EQ(menu.menu().actions().at(0)->text(), QStringLiteral("Agregar a Favoritos"));
    EXPECT_EQ(menu.menu().actions().at(1)->text(), QStringLiteral("Eliminar de Favoritos"));

    show("BOOKMARKS", "SPAIN");
    menu.addToFavourites();
    EXPECT_TRUE(names(kMasterA).isEmpty()) << "no adding while the favourites are listed";

    show("ALL", "DEVTEST");
    menu.addToFavourites();
    EXPECT_TRUE(names(kMasterA).isEmpty()) << "the developers' room is never a favourite";

    show("ALL", "SPAIN");
    menu.addToFavourites();
    // SPAIN was just added, so there is something to remove; only the chosen country entry
    // prevents it.
    menu.removeFromFavourites();
    EXPECT_EQ(names(kMasterA), QStringList{"SPAIN"}) << "no removing while a country is chosen";
    // Neither an addition nor a refused removal lists the favourites again.
    EXPECT_EQ(favouritesShown, 0);

    show("BOOKMARKS", "SPAIN");
    menu.removeFromFavourites();
    EXPECT_TRUE(names(kMasterA).isEmpty());
    EXPECT_EQ(favouritesShown, 1) << "the favourites are listed again after a removal";
}

TEST_F(FavouritesMenuTest, AnEmptyRoomBoxOpensNoMenu)
{
    roomCombo.setCurrentIndex(-1);
    menu.openAt(QPoint(10, 10));
    EXPECT_FALSE(menu.menu().isVisible());
    show("ALL", "SPAIN");
    menu.openAt(QPoint(10, 10));
    EXPECT_TRUE(menu.menu().isVisible());
    // openAt returns while the menu is still open, so the popup is closed here before the fixture
    // is taken down.
    menu.menu().hide();
}

} // namespace
