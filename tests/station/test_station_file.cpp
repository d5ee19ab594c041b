// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/CsvReader.h"
#include "station/RadioIdEntry.h"
#include "station/StationFile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quokka;

namespace {

// Tests the way from the text of a station file to the entry made of it: splitting CSV text into
// rows, finding a station by callsign, and joining its columns into shorter fields. The helper
// here reads a whole text into rows of owned strings, so that they can be compared with a table.
// The lookup tests ask an index and a plain scan the same questions and expect the same answers.
// The last test needs no file, since it builds its rows by hand.
std::vector<std::vector<std::string>> rowsOf(std::string_view text)
{
    CsvReader reader(text);
    std::vector<std::string_view> fields;
    std::vector<std::vector<std::string>> rows;
    // Each turn hands the same vector of views to the reader, so the fields are copied into
    // strings before the next call refills it.
    while (reader.next(fields))
        rows.emplace_back(fields.begin(), fields.end());
    return rows;
}

using Rows = std::vector<std::vector<std::string>>;

struct CsvCase {
    const char* what;
    std::string text;
    Rows rows;
};

} // namespace

TEST(CsvReader, ReadsRowsTheUsualWay)
{
    // A blank line gives a row with no fields, while a line holding just a pair of quotes gives a
    // row with one empty field; the table keeps the two apart.
    const std::vector<CsvCase> cases = {
        {"plain rows, last without newline", "1,EA1A,Ana\n2,EA1B,Bea", {{"1", "EA1A", "Ana"}, {"2", "EA1B", "Bea"}}},
        {"CRLF and a lone CR end rows", "a,b\r\nc,d\re,f\r\n", {{"a", "b"}, {"c", "d"}, {"e", "f"}}},
        {"blank lines are rows of no fields", "a\n\n\r\nb\n", {{"a"}, {}, {}, {"b"}}},
        {"empty fields kept", ",x,\n", {{"", "x", ""}}},
        {"quoted comma and doubled quote", "1,\"Doe, \"\"Jim\"\"\",z\n", {{"1", "Doe, \"Jim\"", "z"}}},
        {"line break inside quotes stays in the field", "1,\"two\nlines\",3\n4,5\n", {{"1", "two\nlines", "3"}, {"4", "5"}}},
        {"quote inside an unquoted field is a character", "ab\"c,d\n", {{"ab\"c", "d"}}},
        {"text after a closing quote is kept", "\"ab\"cd,e\n", {{"abcd", "e"}}},
        {"an empty quoted field is one field", "\"\"\n", {{""}}},
        {"unterminated quote runs to the end", "a,\"bc\nd", {{"a", "bc\nd"}}},
        {"byte order mark skipped", "\xEF\xBB\xBFRADIO_ID,CALLSIGN\n", {{"RADIO_ID", "CALLSIGN"}}},
        {"UTF-8 passes through", "1,EA1Ñ,José\n", {{"1", "EA1Ñ", "José"}}},
    };
    for (const CsvCase& c : cases)
        EXPECT_EQ(rowsOf(c.text), c.rows) << c.what;
}

TEST(CsvReader, StopsAtMaxFieldsAndResumesAtTheNextRow)
{
    CsvReader reader("1,\"A,B\",x,y\n2,C,z\n");
    std::vector<std::string_view> fields;
    ASSERT_TRUE(reader.next(fields, 2));
    EXPECT_EQ(fields, (std::vector<std::string_view>{"1", "A,B"}));
    ASSERT_TRUE(reader.next(fields, 2));
    // The first row takes 12 bytes with its quotes and newline, so the second starts at offset 12.
    // The limit of 2 cut off x and y, yet the reader still had to pass over them to get there.
    EXPECT_EQ(reader.rowStart(), 12u);
    EXPECT_EQ(fields, (std::vector<std::string_view>{"2", "C"}));
    EXPECT_FALSE(reader.next(fields));
}

TEST(StationFile, IndexAnswersWhatAScanFromTheTopAnswers)
{
    // The rows hold the cases where index and scan could drift apart: a repeated callsign, a blank
    // line, an empty callsign, a field that spans two lines, a row of two columns, and callsigns
    // differing only in case or a leading blank.
    const std::string text =
        "RADIO_ID,CALLSIGN,FIRST_NAME,LAST_NAME,CITY,STATE,COUNTRY\n"
        "2140001,EA1ABC,Ana,Alvarez,Oviedo,Asturias,Spain\n"
        "\n"
        "2140009,,No,Callsign,,,\n"
        "2140002,EA1ABC,Second,Row,Gijon,Asturias,Spain\n"
        "3100001,\"K1Q\",\"Quinn, Jr\",Q,\"Multi\nLine\",MA,United States\n"
        "3100002,K1Q,Later,Row,,,\n"
        "3100003,W1SHORT\n"
        "3100004,ea1abc,lower,case,,,\n"
        "3100005, EA1ABC,blank,before,,,\n";
    const auto file = StationFile::fromBytes(QByteArray::fromStdString(text));

    struct Case {
        const char* callsign;
        const char* id; // nullptr: not found
    };
    const Case cases[] = {
        {"EA1ABC", "2140001"},  // the first of two rows wins
        {"K1Q", "3100001"},     // quoted in the file, found unquoted; first row wins
        {"W1SHORT", "3100003"}, // a short row is still a station
        {"ea1abc", "3100004"},  // case counts
        {" EA1ABC", "3100005"}, // blanks count
        {"", nullptr},          // rows with an empty callsign are skipped
        {"EA9ZZZ", nullptr},
    };
    for (const Case& c : cases) {
        const auto indexed = file->find(QString::fromUtf8(c.callsign));
        const auto scanned = StationFile::scan(text, c.callsign);
        // Both lookups must agree on found or not found before their results are dereferenced
        // below.
        ASSERT_EQ(indexed.has_value(), c.id != nullptr) << c.callsign;
        ASSERT_EQ(scanned.has_value(), c.id != nullptr) << c.callsign;
        if (!c.id)
            continue;
        EXPECT_EQ(indexed->id, QString::fromLatin1(c.id)) << c.callsign;
        EXPECT_EQ(indexed->callsign, scanned->callsign);
        EXPECT_EQ(indexed->firstName, scanned->firstName);
        EXPECT_EQ(indexed->city, scanned->city);
        EXPECT_EQ(indexed->country, scanned->country);
    }
    const auto quoted = file->find(QStringLiteral("K1Q"));
    EXPECT_EQ(quoted->firstName, QStringLiteral("Quinn, Jr"));
    EXPECT_EQ(quoted->city, QStringLiteral("Multi\nLine"));
    EXPECT_EQ(quoted->state, QStringLiteral("MA"));
    // Columns that a short row lacks come back as empty strings.
    EXPECT_TRUE(file->find(QStringLiteral("W1SHORT"))->firstName.isEmpty());
}

TEST(StationFile, MissingFileIsNoIndex)
{
    QTemporaryDir dir;
    // A missing file gives a null pointer, not an empty index, so callers have to test the result
    // before using it.
    EXPECT_EQ(StationFile::load(dir.filePath(QStringLiteral("user.csv"))), nullptr);
}

TEST(RadioIdEntry, JoinsAndCutsTheColumns)
{
    const StationRow row{QStringLiteral("2140001"), QStringLiteral("EA1ABC"), QStringLiteral("  Ana  "),
                         QString(40, QLatin1Char('L')), QStringLiteral("Oviedo"), QStringLiteral("Asturias"),
                         QString(80, QLatin1Char('C'))};
    const RadioIdEntry entry = RadioIdEntry::fromRow(row);
    EXPECT_EQ(entry.id, QStringLiteral("2140001"));
    // First and last name are joined by one blank and cut to 40 characters before any trimming:
    // the padded first name and the blank take 8, which leaves 32 of the 40 L's. The street works
    // alike with 70: 16 for city, state and blanks, then 54 C's. Only the short name is trimmed.
    EXPECT_EQ(entry.wholeName, (QStringLiteral("  Ana   ") + QString(40, QLatin1Char('L'))).left(40));
    EXPECT_EQ(entry.street, (QStringLiteral("Oviedo Asturias ") + QString(80, QLatin1Char('C'))).left(70));
    EXPECT_EQ(entry.name, QStringLiteral("Ana"));

    // A character beyond the 16-bit range is never cut in half.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    StationRow wide;
    // With no last name the result must equal the first name exactly, so the joining blank may not
    // show at the end. Cutting at 40 code units would leave half of the emoji's surrogate pair.
    wide.firstName = QString(38, QLatin1Char('x')) + QLatin1Char(' ') + emoji;
    EXPECT_EQ(RadioIdEntry::fromRow(wide).wholeName, wide.firstName);
    wide.firstName = QString(39, QLatin1Char('x')) + emoji;
    EXPECT_EQ(RadioIdEntry::fromRow(wide).wholeName, wide.firstName); // 40 characters, 41 code units

    // The given label fills three of the four fields, and the third stays empty.
    EXPECT_EQ(RadioIdEntry::unknown(QStringLiteral("Unknown")),
              (RadioIdEntry{QStringLiteral("Unknown"), QStringLiteral("Unknown"), QString(), QStringLiteral("Unknown")}));
}
