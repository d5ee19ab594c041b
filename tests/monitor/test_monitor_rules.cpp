// SPDX-License-Identifier: GPL-3.0-or-later
// The Monitor's rules without a network: the Time column, the country filter and the rows shown.
#include "monitor/CountryFilter.h"
#include "monitor/MonitorRows.h"
#include "monitor/StartTimeText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace quokka;

namespace {

// Runs the Monitor's rules on literal data, with no widget or connection. It cuts the Time column
// from two date forms, toggles countries in the filter, and turns a JSON feed, a selection and a
// room directory into rows. The filter hands out its selection as lower-case country names, the
// same form the row tests pass in as the selection. The two characters declared here are the marks
// that stand before a country name in the filter's entries.
const QChar kSpace(0x3000);
const QChar kCheck(0x2713);

// Text that does not parse gives a null document and so an empty array; a typo in a literal
// therefore shows up as missing rows, not as a parse error.
QJsonArray feed(const char* json)
{
    return QJsonDocument::fromJson(json).array();
}

// Keeps the order of the rows, so comparing the result checks the order as well as the content.
QStringList calls(const QList<MonitorRow>& rows)
{
    QStringList out;
    for (const MonitorRow& row : rows)
        out << row.call;
    return out;
}

} // namespace

// Only minutes and seconds are kept: 01:02:05 gives 02:05, the hour is dropped. Text without a
// usable time gives nullopt, which is not the same as an empty string, so a caller can tell a
// failed cut.
TEST(StartTimeText, CutsTheTimeColumnFromEitherForm)
{
    const struct {
        const char* text;
        bool otherForm;
        std::optional<QString> expected;
    } cases[] = {
        {"Tue, 15 Dec 2026 14:58:06 GMT, 00:01:05", false, QStringLiteral("01:05")},
        {"Tue, 15 Dec 2026 14:58:06 GMT, 01:02:05", false, QStringLiteral("02:05")},
        {"15/12/2026 0:03:09", true, QStringLiteral("03:09")},
        {"Tue, 15 Dec 2026", false, std::nullopt},
        {"Tue, 15 Dec 2026 14:58:06 GMT,00:01:05", false, std::nullopt}, // no blank before the time
        {"no-blanks", true, std::nullopt},
        {"", false, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StartTimeText::cut(QString::fromLatin1(c.text), c.otherForm), c.expected) << c.text;
    }
    EXPECT_TRUE(StartTimeText::hasOtherForm(QString::fromLatin1(StartTimeText::kOtherFormMaster)));
    // The form is chosen by the master's address, not by looking at the time text.
    EXPECT_FALSE(StartTimeText::hasOtherForm(QStringLiteral("127.0.0.2")));
}

TEST(CountryFilter, ChoosingTogglesTheEntryAndItsCheckMark)
{
    CountryFilter filter;
    filter.setValues({kSpace + QStringLiteral("ALL"), kSpace + QStringLiteral("ARGENTINA"), kSpace + QStringLiteral("SPAIN")});
    EXPECT_TRUE(filter.selectedCountries().isEmpty());

    // SPAIN is chosen before ALL, yet the results below list ALL first: the order of choosing does
    // not show. The selected entries also keep the blank mark, while the displayed entries carry
    // the check mark.
    filter.choose(kSpace + QStringLiteral("SPAIN"));
    filter.choose(kSpace + QStringLiteral("ALL"));
    EXPECT_EQ(filter.selectedCountries(), QStringList({"all", "spain"}));
    EXPECT_EQ(filter.selectedEntries(), QStringList({kSpace + QStringLiteral("ALL"), kSpace + QStringLiteral("SPAIN")}));
    EXPECT_EQ(filter.entries(), QStringList({kCheck + QStringLiteral("ALL"), kSpace + QStringLiteral("ARGENTINA"),
                                             kCheck + QStringLiteral("SPAIN")}));

    // The box shows the checked text; choosing it again deselects the entry.
    filter.choose(kCheck + QStringLiteral("SPAIN"));
    EXPECT_EQ(filter.selectedCountries(), QStringList({"all"}));
    EXPECT_EQ(filter.entries()[2], kSpace + QStringLiteral("SPAIN"));

    // A new directory keeps the choice.
    filter.setValues({kSpace + QStringLiteral("ALL"), kSpace + QStringLiteral("BRAZIL")});
    EXPECT_EQ(filter.entries()[0], kCheck + QStringLiteral("ALL"));
}

TEST(CountryFilter, TheChoiceComesBackFromTheNamesConfigKeeps)
{
    CountryFilter filter;
    filter.setValues({kSpace + QStringLiteral("ALL"), kSpace + QStringLiteral("SPAIN")});
    // The names come without a mark, in another order, with an empty one and a repeated ALL. The
    // empty name is dropped and the repeat counts once; it does not toggle ALL off again, as a
    // second choose would.
    filter.setChosenNames({QStringLiteral("SPAIN"), QStringLiteral("ALL"), QString(), QStringLiteral("ALL")});
    EXPECT_EQ(filter.selectedCountries(), QStringList({"all", "spain"}));
    EXPECT_EQ(filter.chosenNames(), QStringList({"ALL", "SPAIN"}));
    EXPECT_EQ(filter.entries(), QStringList({kCheck + QStringLiteral("ALL"), kCheck + QStringLiteral("SPAIN")}));

    // Choosing goes on from there, and a country the directory no longer offers stays chosen.
    filter.choose(kCheck + QStringLiteral("ALL"));
    EXPECT_EQ(filter.chosenNames(), QStringList({"SPAIN"}));
    filter.setValues({kSpace + QStringLiteral("ALL")});
    EXPECT_EQ(filter.selectedCountries(), QStringList({"spain"}));

    // An empty list replaces the choice, so it also clears SPAIN, which the current directory does
    // not offer.
    filter.setChosenNames({});
    EXPECT_TRUE(filter.selectedCountries().isEmpty());
    EXPECT_TRUE(filter.chosenNames().isEmpty());
}

TEST(MonitorRows, FilterDevtestOrderAndFailures)
{
    // The order of the records matters, since rows come out reversed: EA1AAA is first here and
    // lowest in the list. The blanks around hola are there to be trimmed.
    const QJsonArray active = feed(R"([
        {"Call":"EA1AAA","message":"  hola  ","room":"SPAIN1","startPTT2":"Tue, 15 Dec 2026 10:00:00 GMT, 00:00:07"},
        {"Call":"LU1BBB","message":"","room":"ARG","startPTT2":"Tue, 15 Dec 2026 10:00:00 GMT, 00:01:00"},
        {"Call":"DEV1","message":"","room":"DEVTEST","startPTT2":"Tue, 15 Dec 2026 10:00:00 GMT, 00:00:01"},
        {"Call":"AF1CCC","message":"x","room":"KABUL","startPTT2":"Tue, 15 Dec 2026 10:00:00 GMT, 00:00:02"}
    ])");
    const RoomList directory = {{"SPAIN1", "spain", ""}, {"ARG", "argentina", ""}, {"KABUL", "afghanistan", ""}};

    // The selection's order decides between "all" and single countries. "afghanistan" sorts before
    // "all", so with both selected only the KABUL record is left. "argentina" and "spain" sort
    // after it. Selections are written here in sorted order, as the filter delivers them.
    const struct {
        const char* name;
        QStringList selected;
        QStringList expected; // top row first
    } cases[] = {
        {"nothing selected shows nothing", {}, {}},
        {"all shows every room but DEVTEST, the last record on top", {"all"}, {"AF1CCC", "LU1BBB", "EA1AAA"}},
        {"a country sorting before all turns all off", {"afghanistan", "all"}, {"AF1CCC"}},
        {"countries by the directory", {"argentina", "spain"}, {"LU1BBB", "EA1AAA"}},
    };
    for (const auto& c : cases) {
        const QList<MonitorRow> rows = monitorRows(active, c.selected, directory, false);
        EXPECT_EQ(calls(rows), c.expected) << c.name;
    }
    const QList<MonitorRow> rows = monitorRows(active, {"spain"}, directory, false);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0], (MonitorRow{"EA1AAA", "hola", "SPAIN1", "00:07"}));

    // A record without its pieces ends the list; what came before it stays.
    const QJsonArray broken = feed(R"([
        {"Call":"EA1AAA","message":"","room":"SPAIN1","startPTT2":"Tue, 15 Dec 2026 10:00:00 GMT, 00:00:07"},
        {"Call":"EA2BBB","room":"SPAIN1","startPTT2":"Tue, 15 Dec 2026 10:00:00 GMT, 00:00:07"},
        {"Call":"EA3CCC","message":"","room":"SPAIN1","startPTT2":"Tue, 15 Dec 2026 10:00:00 GMT, 00:00:07"}
    ])");
    // EA2BBB has no message key at all, which ends the reading; the empty message of EA1AAA is
    // accepted. EA3CCC is complete but comes after the break, so it is not shown either.
    EXPECT_EQ(calls(monitorRows(broken, {"all"}, directory, false)), QStringList({"EA1AAA"}));
    // A start time that cannot be cut counts as a missing piece too: the only record goes, and the
    // list is empty.
    const QJsonArray badTime = feed(R"([{"Call":"EA1AAA","message":"","room":"SPAIN1","startPTT2":"soon"}])");
    EXPECT_TRUE(monitorRows(badTime, {"all"}, directory, false).isEmpty());
}
