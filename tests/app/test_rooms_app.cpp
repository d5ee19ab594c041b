// SPDX-License-Identifier: GPL-3.0-or-later
// Test environment: no-keyring
// Favourite rooms and the scanner inside the whole client against a local network.
#include "app/LinkAppFixture.h"
#include "app/ui/AppContext.h"
#include "rooms/ui/RoomsFeature.h"
#include "shell/MainPage.h"
#include "link/LinkController.h"
#include "rooms/RoomScanner.h"
#include "rooms/ui/FavouritesMenu.h"
#include "support/Widgets.h"
#include "support/QtApp.h"

#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace quokka;
using namespace std::chrono_literals;

namespace {

// Drives the main page's country and room boxes as an operator would, then compares them with the
// favourites menu, the scanner, the link and the PONGs the master receives. Changes inside the
// client are checked at once; what has to cross the network is waited for. The scanner tests wait
// for a first PONG before they go on, since a click on the connect button only begins the login.
class RoomsAppTest : public test::LinkAppFixture {
protected:
    void pickCountry(const QString& entry)
    {
        // QComboBox emits activated() only for a choice made by the user, so it is emitted by hand
        // after the index is set. A failed ASSERT here leaves only this helper, and the calling
        // test goes on.
        QComboBox* box = test::named<QComboBox>(client->mainPage(), "combo_pais");
        const int index = box->findText(entry);
        ASSERT_GE(index, 0) << entry.toStdString();
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    QStringList roomBox() const
    {
        QStringList rooms;
        for (int i = 0; i < test::named<QComboBox>(client->mainPage(), "combo_sala")->count(); ++i)
            rooms << test::named<QComboBox>(client->mainPage(), "combo_sala")->itemText(i);
        return rooms;
    }
};

TEST_F(RoomsAppTest, BookmarkedRoomsAreListedUnderBookmarks)
{
    start();
    const QString bookmarks = client->texts()("COMBO_FAV");
    FavouritesMenu& menu = client->feature<RoomsFeature>().favouritesMenu();

    // No room is picked after the country, so the bookmark is the room the box selects by itself,
    // SPAIN.
    pickCountry(QStringLiteral("SPAIN"));
    menu.addToFavourites();
    pickCountry(QStringLiteral("QUOKKA"));
    pickRoom(QStringLiteral("TEST"));
    menu.addToFavourites();

    pickCountry(bookmarks);
    EXPECT_EQ(roomBox(), (QStringList{"SPAIN", "TEST"}));
    EXPECT_EQ(test::named<QComboBox>(client->mainPage(), "combo_sala")->currentText(), QStringLiteral("SPAIN"));

    // Removal takes the room shown in the box. SPAIN goes first, the box moves on to TEST, and the
    // second call empties the list.
    menu.removeFromFavourites();
    EXPECT_EQ(roomBox(), QStringList{"TEST"});
    menu.removeFromFavourites();
    EXPECT_TRUE(roomBox().isEmpty());
}

TEST_F(RoomsAppTest, ScanningAnnouncesTheRoomsAndEndsWithTheLink)
{
    start("myCall = LU1ABC\ncode = 4321", "[SCAN]\nrooms = SPAIN,MEXICO\n");
    QPushButton* scan = test::named<QPushButton>(client->mainPage(), "scanButton");
    scan->click();
    // The same click starts the scanner once the link is up, so this refusal comes from the
    // missing connection.
    EXPECT_FALSE(client->feature<RoomsFeature>().scanner().isScanning()) << "no scanning while disconnected";

    pickRoom(QStringLiteral("TEST"));
    connectButton()->click();
    ASSERT_TRUE(masterGot("PONG"));
    scan->click();
    EXPECT_TRUE(client->feature<RoomsFeature>().scanner().isScanning());
    EXPECT_EQ(client->link().currentRoom().toStdString(), "SPAIN");
    EXPECT_EQ(test::named<QComboBox>(client->mainPage(), "combo_sala")->currentText(), QStringLiteral("SPAIN"));
    // The link changes room at once, but the master learns of it from a later PONG, hence the
    // wait. MEXICO after SPAIN shows that the scanner moved on by itself.
    EXPECT_TRUE(test::waitFor([&] { return lastFrom("PONG").endsWith(" SPAIN"); }));
    EXPECT_TRUE(test::waitFor([&] { return lastFrom("PONG").endsWith(" MEXICO"); }));
    EXPECT_FALSE(scan->styleSheet().isEmpty());

    // The connect button also disconnects; the scan button is not touched again, so the link's end
    // is what stops the scanner.
    connectButton()->click();
    ASSERT_TRUE(masterGot("LOGOUT"));
    EXPECT_FALSE(client->feature<RoomsFeature>().scanner().isScanning());
    EXPECT_TRUE(scan->styleSheet().isEmpty()) << "the button is white again";
}

TEST_F(RoomsAppTest, ReceivedVoiceHoldsTheScanner)
{
    start();
    pickRoom(QStringLiteral("TEST"));
    connectButton()->click();
    ASSERT_TRUE(masterGot("PONG"));
    EXPECT_FALSE(client->feature<RoomsFeature>().scanner().paused());
    // Scanning is never started here: paused() turns true on received voice alone.
    ASSERT_TRUE(network.net().botTalk(0, 300ms));
    EXPECT_TRUE(test::waitFor([&] { return client->feature<RoomsFeature>().scanner().paused(); }));
}

} // namespace
