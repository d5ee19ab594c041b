// SPDX-License-Identifier: GPL-3.0-or-later
// The alarm evaluation against a sequence of online polls: which changes reach the log, and the
// whole log text each evaluation hands on.
#include "alarms/AlarmBook.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace quokka;

namespace {

// Poll n happens at 13:0n UTC on 1 May 2024.
QDateTime pollTime(int n)
{
    // The poll number is used as the minute, so n must stay within 0 to 59; pollTime(1) shows up
    // in the log as 01/05/2024 13:01.
    return QDateTime(QDate(2024, 5, 1), QTime(13, n), QTimeZone::utc());
}

// One row of the table: a watch list, the online maps in poll order, and the text each evaluation
// must return, nullopt where nothing changed.
struct EvaluationCase {
    const char* name;
    QStringList watched;
    std::vector<OnlineMap> polls;
    std::vector<std::optional<QString>> texts; // one per poll
};

class AlarmEvaluation : public ::testing::TestWithParam<EvaluationCase> {};

// One book takes all polls of a row in turn, so each result depends on the records and log left by
// the polls before it.
TEST_P(AlarmEvaluation, LogsChangesOnly)
{
    const EvaluationCase& c = GetParam();
    AlarmBook book;
    book.rebuild(c.watched);
    // Must stop the test on a mismatch, since the loop uses one index for both lists and would
    // read past the end of a shorter texts.
    ASSERT_EQ(c.polls.size(), c.texts.size());
    for (std::size_t i = 0; i < c.polls.size(); ++i)
        EXPECT_EQ(book.evaluate(c.polls[i], pollTime(int(i))), c.texts[i]) << c.name << ", poll " << i;
}

const QString A = QStringLiteral("ROOM A");
const QString B = QStringLiteral("ROOM B");

// The newest line comes first even within one poll: AA1AA is logged before BB2BB, so BB2BB ends up
// on top. A text repeats the older lines too, which is why the third poll of the empty map case
// expects three lines.
INSTANTIATE_TEST_SUITE_P(
    Table, AlarmEvaluation,
    ::testing::Values(
        EvaluationCase{"comes online with its room", {"LU1ABC"}, {{{"LU1ABC", A}}},
                       {"LU1ABC\ton\t01/05/2024 13:00\tROOM A\n"}},
        EvaluationCase{"goes away, newest line first", {"LU1ABC"}, {{{"LU1ABC", A}}, {}},
                       {"LU1ABC\ton\t01/05/2024 13:00\tROOM A\n",
                        "LU1ABC\toff\t01/05/2024 13:01\t\nLU1ABC\ton\t01/05/2024 13:00\tROOM A\n"}},
        EvaluationCase{"moving rooms raises nothing", {"LU1ABC"}, {{{"LU1ABC", A}}, {{"LU1ABC", B}}},
                       {"LU1ABC\ton\t01/05/2024 13:00\tROOM A\n", std::nullopt}},
        EvaluationCase{"two changes in one poll give one text", {"AA1AA", "BB2BB"},
                       {{{"AA1AA", A}, {"BB2BB", B}, {"CC3CC", A}}},
                       {"BB2BB\ton\t01/05/2024 13:00\tROOM B\nAA1AA\ton\t01/05/2024 13:00\tROOM A\n"}},
        EvaluationCase{"an empty map turns every online station off, the next good poll on again",
                       {"AA1AA", "BB2BB"},
                       {{{"AA1AA", A}}, {}, {{"AA1AA", B}}},
                       {"AA1AA\ton\t01/05/2024 13:00\tROOM A\n",
                        "AA1AA\toff\t01/05/2024 13:01\t\nAA1AA\ton\t01/05/2024 13:00\tROOM A\n",
                        "AA1AA\ton\t01/05/2024 13:02\tROOM B\nAA1AA\toff\t01/05/2024 13:01\t\n"
                        "AA1AA\ton\t01/05/2024 13:00\tROOM A\n"}},
        EvaluationCase{"an offline station stays quiet", {"LU1ABC"}, {{}, {{"XX9XX", A}}},
                       {std::nullopt, std::nullopt}},
        EvaluationCase{"an empty watch list logs nothing", {}, {{{"LU1ABC", A}}, {}}, {std::nullopt, std::nullopt}},
        EvaluationCase{"callsigns compare case-sensitively", {"LU1ABC"}, {{{"lu1abc", A}}}, {std::nullopt}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Only going on or off counts as a change. The move to ROOM B at 13:01 therefore leaves both the
// room and the 13:00 stamp from the first poll in the record.
TEST(AlarmBook, KeepsTheFirstRoomOfAStationThatMoves)
{
    AlarmBook book;
    book.rebuild({"LU1ABC"});
    book.evaluate({{"LU1ABC", A}}, pollTime(0));
    book.evaluate({{"LU1ABC", B}}, pollTime(1));
    const AlarmRecord record = book.records().at("LU1ABC");
    EXPECT_EQ(record, (AlarmRecord{"on", "01/05/2024 13:00", false, A}));
}

// The watch list comes back sorted and without the repeated LU1ABC.
TEST(AlarmBook, RebuildWatchesEachCallsignOnceAndStartsAfreshKeepingTheLog)
{
    AlarmBook book;
    book.rebuild({"LU1ABC", "AA1AA", "LU1ABC"});
    EXPECT_EQ(book.watched(), QStringList({"AA1AA", "LU1ABC"}));
    book.evaluate({{"LU1ABC", A}}, pollTime(0));

    // The same list again: the station still online is announced again; the log keeps its past.
    book.rebuild({"LU1ABC"});
    // An empty record no longer says "on", so the next poll sees the station come online again and
    // adds a second line above the 13:00 one.
    EXPECT_EQ(book.records().at("LU1ABC"), AlarmRecord{});
    EXPECT_EQ(book.evaluate({{"LU1ABC", A}}, pollTime(1)),
              QString("LU1ABC\ton\t01/05/2024 13:01\tROOM A\nLU1ABC\ton\t01/05/2024 13:00\tROOM A\n"));
    EXPECT_EQ(book.log().size(), 2u);
}

TEST(AlarmBook, StampsUtcWhateverTheZoneOfNow)
{
    // 22:30 at three hours behind UTC is 01:30 the next day, so the day, month and year all have
    // to roll over.
    const QDateTime buenosAires(QDate(2024, 12, 31), QTime(22, 30), QTimeZone(-3 * 3600));
    EXPECT_EQ(AlarmBook::timeText(buenosAires), "01/01/2025 01:30");
}

} // namespace
