// SPDX-License-Identifier: GPL-3.0-or-later
#include "rooms/CountryList.h"
#include "rooms/DirectoryBoxes.h"
#include "rooms/DirectoryJson.h"
#include "rooms/MasterList.h"
#include "rooms/RoomChange.h"
#include "rooms/RoomChoices.h"

#include <gtest/gtest.h>

using namespace quokka;

namespace {

// Checks the rules that turn JSON answers into master and room lists, and those lists into what
// the room boxes show, without network or widgets. Most tests walk a table of cases and name the
// failing one in the message. The box rules read one RoomBoxContext, which contextFor fills with
// rooms, favourites entry and callsign before a test changes the fields it is about. The rules
// build on each other: the directory gives the country entries, the chosen entry gives the rooms
// shown, and those give the room that is selected or entered.
const QString kBookmarks = QStringLiteral("BOOKMARKS");

// The directory of a master with one country room (name padded with blanks) and one local room.
RoomList techAndLocal()
{
    // The parser keeps names as sent, so the box rules have to trim and capitalise them: " tech "
    // is shown as TECH and "Local1" as LOCAL1. The tech room also comes first here although it
    // sorts last.
    return {{QStringLiteral(" tech "), QStringLiteral("spain"), QStringLiteral("country")},
            {QStringLiteral("Local1"), QStringLiteral("quokka"), QStringLiteral("local")}};
}

RoomBoxContext contextFor(RoomList rooms)
{
    // Favourites, auto-connect room and privileges keep their defaults; a test that needs them
    // sets them on the returned context.
    RoomBoxContext context;
    context.rooms = std::move(rooms);
    context.favouritesEntry = kBookmarks;
    context.callsign = QStringLiteral("LU1ABC");
    return context;
}

TEST(DirectoryJson, MasterListKeepsUsableEntriesOnly)
{
    // An empty optional means the body is no list at all, while an empty list means a valid array
    // with nothing usable in it.
    struct Case {
        const char* body;
        std::optional<MasterList> expected;
    };
    const MasterEntry one{QStringLiteral("Master 1"), QStringLiteral("m1.example")};
    // Extra keys such as port are ignored. An entry needs a name and a master that are both
    // strings, and a master of blanks counts as missing. A single object is refused even when its
    // fields are right, because the top level must be an array.
    const Case cases[] = {
        {R"([{"name":"Master 1","master":"m1.example","port":6667,"country":"ar"}])", MasterList{one}},
        {R"([])", MasterList{}},
        // Elements the client cannot use are skipped, not fatal.
        {R"([1, "x", null, {"name":"No host"}, {"master":"nameless"}, {"name":5,"master":"m"},
            {"name":"Blank","master":"  "}, {"name":"Master 1","master":"m1.example"}])",
         MasterList{one}},
        {R"({"name":"Master 1","master":"m1.example"})", std::nullopt},
        {"<html>502 Bad Gateway</html>", std::nullopt},
        {R"([{"name":"Master 1","master":"m1.)", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseMasterList(c.body), c.expected) << c.body;
}

TEST(DirectoryJson, RoomListKeepsUsableEntriesOnly)
{
    struct Case {
        const char* body;
        std::optional<RoomList> expected;
    };
    // A padded room name is kept with its blanks, but a name of blanks only is dropped, as is one
    // that is a number. The country is put in lower case, so "Spain" becomes "spain".
    const Case cases[] = {
        {R"([{"room":"TEST","country":"quokka","type":"local","users":3}])",
         RoomList{{QStringLiteral("TEST"), QStringLiteral("quokka"), QStringLiteral("local")}}},
        // Missing country and type are empty; a country in capitals still matches its entry.
        {R"([{"room":" tech "},{"room":"X","country":"Spain","type":"country"}])",
         RoomList{{QStringLiteral(" tech "), QString(), QString()},
                  {QStringLiteral("X"), QStringLiteral("spain"), QStringLiteral("country")}}},
        {R"([{"room":"   "},{"room":7},{"country":"spain"},[],"TEST"])", RoomList{}},
        {R"({"rooms":[]})", std::nullopt},
        {"not json", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseRoomList(c.body), c.expected) << c.body;
}

TEST(CountryList, OwnEntriesAndCountriesInCharacterCodeOrder)
{
    struct Case {
        RoomList rooms;
        QString favourites;
        QStringList expected;
    };
    // ALL, the favourites entry and QUOKKA are there even without rooms, and they are sorted in
    // with the countries instead of being kept on top: ARGENTINA lands between ALL and BOOKMARKS.
    const Case cases[] = {
        {techAndLocal(), kBookmarks, {"ALL", "BOOKMARKS", "QUOKKA", "SPAIN"}},
        {techAndLocal(), QStringLiteral("FAVORITOS"), {"ALL", "FAVORITOS", "QUOKKA", "SPAIN"}},
        // Local rooms add no country; countries appear once; a room without a country adds none;
        // a country named like an own entry does not repeat it.
        {{{"A", "mexico", "country"}, {"B", "mexico", "country"}, {"C", "brazil", "local"},
          {"D", "", "country"}, {"E", "all", "country"}, {"F", "argentina", "country"}},
         kBookmarks,
         {"ALL", "ARGENTINA", "BOOKMARKS", "MEXICO", "QUOKKA"}},
        {{}, kBookmarks, {"ALL", "BOOKMARKS", "QUOKKA"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(countryList(c.rooms, c.favourites), c.expected) << c.expected.join(',').toStdString();

    const QChar ideographicSpace(0x3000);
    // Each filter entry is the country entry with one ideographic space in front, in the same
    // order.
    EXPECT_EQ(monitorFilterList({"ALL", "SPAIN"}), (QStringList{QString(ideographicSpace) + "ALL", QString(ideographicSpace) + "SPAIN"}));
}

TEST(CountryList, GetCountryMatchesRoomExactlyWithinCountries)
{
    // TECH is offered by two countries, so the number found tells which countries were searched:
    // one for spain alone, two for spain and mexico.
    const RoomList rooms{{"TECH", "spain", "country"}, {"TECH", "mexico", "country"}, {"LOCAL1", "quokka", "local"}};
    struct Case {
        QStringList countries;
        QString room;
        qsizetype found;
    };
    // The room name is compared with its case, so "tech" finds nothing. An empty country list
    // finds nothing either; it does not stand for all countries.
    const Case cases[] = {
        {{"spain"}, "TECH", 1},
        {{"spain", "mexico"}, "TECH", 2},
        {{"argentina"}, "TECH", 0},
        {{"spain"}, "tech", 0},
        {{"quokka"}, "LOCAL1", 1},
        {{}, "TECH", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(entriesForRoom(rooms, c.countries, c.room).size(), c.found) << c.room.toStdString();
}

TEST(RoomChoices, RoomsShownByCountryEntry)
{
    RoomBoxContext context = contextFor(techAndLocal());
    // "tech" and "TECH" name the same room, so it must be listed once under the favourites.
    context.favourites = {"tech", "GONE", "TECH"}; // GONE is no longer offered by the master
    struct Case {
        QString entry;
        QStringList shown;
    };
    // ALL lists the rooms sorted and not in directory order. QUOKKA holds the local rooms, and an
    // entry without rooms gives an empty list.
    const Case cases[] = {
        {"ALL", {"LOCAL1", "TECH"}},
        {"QUOKKA", {"LOCAL1"}},
        {"SPAIN", {"TECH"}},
        {kBookmarks, {"TECH"}},
        {"FRANCE", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(roomsShown(context, c.entry), c.shown) << c.entry.toStdString();

    // The DEVTEST callsign sees the extra room under every entry; nobody else does.
    context.privileges.devtestCallsign = QStringLiteral("lu1abc");
    // The callsign LU1ABC matches "lu1abc" whatever the case. FRANCE is part of the loop, so an
    // otherwise empty entry gets the room too.
    for (const Case& c : cases)
        EXPECT_TRUE(roomsShown(context, c.entry).contains("DEVTEST")) << c.entry.toStdString();
    context.callsign = QStringLiteral("EA1XYZ");
    EXPECT_FALSE(roomsShown(context, "ALL").contains("DEVTEST"));
}

TEST(RoomChoices, SelectionAndAutoStartRoom)
{
    // Two choices are checked: selected is the room box's own, and autoSelected is that of the
    // chooser for the auto-start room.
    struct Case {
        const char* name;
        QString autoRoom;
        QString entry;
        bool initialLoad;
        QString selected;
        QString autoSelected;
    };
    // The room box takes the auto room only on a first load and only if the entry shows it;
    // otherwise it takes the first room shown, or nothing. The chooser looks at the whole
    // directory instead: with TECH under QUOKKA the box selects LOCAL1 while the chooser still
    // says TECH.
    const Case cases[] = {
        {"auto room selected on a first load", "TECH", "ALL", true, "TECH", "TECH"},
        {"not on a later fill", "TECH", "ALL", false, "LOCAL1", "TECH"},
        {"auto room the master lacks empties the chooser", "GONE", "ALL", true, "LOCAL1", ""},
        {"no auto room", "", "ALL", true, "LOCAL1", ""},
        {"auto room named in other case and blanks", " tech", "ALL", true, "TECH", "TECH"},
        {"auto room not under the entry", "TECH", "QUOKKA", true, "LOCAL1", "TECH"},
        {"entry without rooms selects nothing", "TECH", "FRANCE", true, "", "TECH"},
    };
    for (const Case& c : cases) {
        RoomBoxContext context = contextFor(techAndLocal());
        context.autoConnectRoom = c.autoRoom;
        const RoomBoxChoices choices = choicesForEntry(context, c.entry, c.initialLoad);
        EXPECT_EQ(choices.selected, c.selected) << c.name;
        EXPECT_EQ(choices.autoStartSelected, c.autoSelected) << c.name;
        // The leading empty item is the choice of no auto-start room. The list is the same in each
        // case, whatever the entry or the kind of load.
        EXPECT_EQ(choices.autoStartRooms, (QStringList{"", "LOCAL1", "TECH"})) << c.name;
    }
}

TEST(RoomChoices, BoxesAfterALoadStartOnAllWithTheAutoStartRoom)
{
    RoomBoxContext context = contextFor(techAndLocal());
    context.autoConnectRoom = QStringLiteral("TECH");
    // The flag marks a first load, which is why TECH is selected below and not LOCAL1, the first
    // in the list.
    const DirectoryBoxes boxes = boxesAfterLoad(context, true);
    EXPECT_EQ(boxes.countries, (QStringList{"ALL", "BOOKMARKS", "QUOKKA", "SPAIN"}));
    EXPECT_EQ(boxes.countrySelected, "ALL");
    // One filter entry for each of the four country entries, the client's own ones included.
    EXPECT_EQ(boxes.monitorFilter.size(), 4);
    EXPECT_EQ(boxes.rooms.rooms, (QStringList{"LOCAL1", "TECH"}));
    EXPECT_EQ(boxes.rooms.selected, "TECH");
}

TEST(RoomChange, CountryChoiceEntersItsFirstRoomOnlyWhenThereIsOne)
{
    struct Case {
        const char* name;
        QString entry;
        bool connected;
        QString roomAfter;
        QStringList pongs;
        int refreshes;
    };
    const Case cases[] = {
        {"connected: PONG for the first room", "SPAIN", true, "TECH", {"TECH"}, 1},
        {"connected, empty country: nothing", "FRANCE", true, "OLD", {}, 0},
        {"disconnected: room only", "QUOKKA", false, "LOCAL1", {}, 0},
    };
    for (const Case& c : cases) {
        QString current = QStringLiteral("OLD");
        QStringList pongs;
        int refreshes = 0;
        // The hooks refer to this round's local variables, so the changer must not outlive the
        // loop body. Designated initialisers must also follow the order in which the members are
        // declared.
        const RoomChanger changer({
            .setCurrentRoom = [&](const QString& room) { current = room; },
            .isConnected = [&] { return c.connected; },
            .sendPong = [&](const QString& room) { pongs << room; },
            .refreshOnline = [&] { ++refreshes; },
        });
        // Only decides and changes nothing: for FRANCE enter is empty, changeRoom is not called
        // and the room stays OLD. When there is a room, a PONG and a refresh follow only if
        // connected.
        const CountryChange change = countryChanged(contextFor(techAndLocal()), c.entry);
        if (change.enter)
            changer.changeRoom(*change.enter);
        EXPECT_EQ(current, c.roomAfter) << c.name;
        EXPECT_EQ(pongs, c.pongs) << c.name;
        EXPECT_EQ(refreshes, c.refreshes) << c.name;
    }

    // A blank room box changes nothing, even with hooks missing.
    EXPECT_FALSE(RoomChanger({}).changeRoom(QStringLiteral("   ")));
    // True means that the name was accepted after trimming, even if no hook is set to act on it.
    EXPECT_TRUE(RoomChanger({}).changeRoom(QStringLiteral(" TECH ")));
    EXPECT_EQ(roomToEnter(QStringLiteral(" TECH ")), QStringLiteral("TECH"));
}

TEST(MasterList, HiddenMasterOnlyForDeveloperCallsigns)
{
    const MasterList all{{"Public", "a.example"}, {"Lab", "lab.example"}, {"Other", "b.example"}};
    const MasterList withoutLab{{"Public", "a.example"}, {"Other", "b.example"}};
    DirectoryPrivileges privileges;
    privileges.developerCallsigns = {"LU9DEV", "EA9DEV"};
    // The master is hidden by its name in the list, not by its host.
    privileges.hiddenMaster = "Lab";
    struct Case {
        QString callsign;
        MasterList expected;
    };
    // Developer callsigns match whatever their case, so "ea9dev" sees the lab. An empty callsign
    // is treated like any ordinary one.
    const Case cases[] = {
        {"LU1ABC", withoutLab},
        {"ea9dev", all},
        {"", withoutLab},
    };
    for (const Case& c : cases)
        EXPECT_EQ(visibleMasters(all, c.callsign, privileges), c.expected) << c.callsign.toStdString();
    EXPECT_EQ(visibleMasters(all, "LU1ABC", DirectoryPrivileges{}), all); // nothing hidden by default
}

} // namespace
