// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/ConfigError.h"
#include "config/IniDocument.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace quokka;

// Readable failure messages for Qt strings.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// Qt's types and not move into the unnamed one below. A list of a and b prints as [a|b].
void PrintTo(const QStringList& list, std::ostream* out)
{
    *out << '[' << list.join(QLatin1String("|")).toStdString() << ']';
}

namespace {

// The document flattened to "section|key|value" lines, in document order.
QStringList flatten(const IniDocument& doc)
{
    QStringList out;
    for (const QString& section : doc.sections()) {
        const QStringList keys = doc.keys(section);
        // Without this line a section that has no keys would leave no trace in the result. "[s]"
        // alone gives "s|" with one bar, which differs from an empty value, "s|a|" with two.
        if (keys.isEmpty())
            out << section + QLatin1String("|");
        // The value is dereferenced unchecked because the key was just listed by keys() for the
        // same section.
        for (const QString& key : keys)
            out << section + QLatin1Char('|') + key + QLatin1Char('|') + *doc.value(section, key);
    }
    return out;
}

// One input text and the lines flatten() must give for it. The name becomes part of the test's
// name, so it has to be unique and made of letters, digits and underscores.
struct ParseCase {
    const char* name;
    const char* text;
    QStringList expected;
};

class IniParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(IniParse, ReadsLikeTheFileFormatSays)
{
    const ParseCase& c = GetParam();
    EXPECT_EQ(flatten(IniDocument::parse(QString::fromUtf8(c.text))), c.expected);
}

// A semicolon opens a comment only at the start of a line or after a blank: "1 ; note" is cut to
// "1", but "x;y" stays whole. A hash does so only at the start of a line. A line indented deeper
// than its key continues the value, even if it looks like a key or a header, so "  b = 2" below "a
// = 1" gives "1\nb = 2". Back at the key's own indentation a new key begins.
const ParseCase kParseCases[] = {
    {"separators_first_one_wins",
     "[s]\na=1\nb:2\nc = 3 \nd : x=y\ne= a:b\nf:g=h\n",
     {"s|a|1", "s|b|2", "s|c|3", "s|d|x=y", "s|e|a:b", "s|f|g=h"}},
    {"comments_and_inline_semicolons",
     "# c\n; c\n[s]\n  # indented comment\na = 1 ; note\nb = x;y\nc = ;starts\nd = 1\t; tab note\n"
     "e = http://x#y\nf = 1 # not a comment\n;a=2\n",
     {"s|a|1", "s|b|x;y", "s|c|", "s|d|1", "s|e|http://x#y", "s|f|1 # not a comment"}},
    {"comment_after_section_header", "[s] ; c\nk = v\n", {"s|k|v"}},
    {"case_of_sections_and_keys_kept",
     "[Sec]\nmyCall = A\nmycall = B\n[sec]\nmyCall = C\n",
     {"Sec|myCall|A", "Sec|mycall|B", "sec|myCall|C"}},
    {"blanks_around_keys_and_values_dropped", "[s]\n  key with space   =   v  v  \n", {"s|key with space|v  v"}},
    {"empty_values", "[s]\na =\nb=\n", {"s|a|", "s|b|"}},
    {"crlf_and_no_final_line_end", "[s]\r\na = 1\r\nb = 2", {"s|a|1", "s|b|2"}},
    {"continuation_keeps_inner_empty_lines", "[s]\na = 1\n  2\n\n  3\nb = x\n", {"s|a|1\n2\n\n3", "s|b|x"}},
    {"continuation_takes_a_key_line_as_text", "[s]\na = 1\n  b = 2\n", {"s|a|1\nb = 2"}},
    {"continuation_takes_a_header_as_text", "[s]\na = 1\n  [t]\n", {"s|a|1\n[t]"}},
    {"continuation_of_an_empty_first_line", "[s]\na = \n  x\n", {"s|a|\nx"}},
    {"continuation_across_a_comment", "[s]\na = 1\n# c\n  2\n", {"s|a|1\n2"}},
    {"continuation_drops_its_comments", "[s]\na = 1 ;\n  ; c\n  2 ; d\n", {"s|a|1\n2"}},
    {"trailing_empty_lines_not_in_value", "[s]\na = 1\n\n\n", {"s|a|1"}},
    {"indentation_counts_relative_to_key", "[s]\n  a = 1\n    x\n  b = 2\n", {"s|a|1\nx", "s|b|2"}},
    {"header_runs_to_last_bracket", "[a] trailing\nk=v\n[b]c]\nk=v\n", {"a|k|v", "b]c|k|v"}},
    {"empty_section_kept", "[s]\n[t]\nk=v\n", {"s|", "t|k|v"}},
    {"non_ascii_kept", "[DEFAULTS]\nlanguage = Português\n", {"DEFAULTS|language|Português"}},
    {"empty_text", "", {}},
};

// The last argument takes the test's name from the row, so a failure reads as
// IniParse.ReadsLikeTheFileFormatSays/empty_text and not as a bare index.
INSTANTIATE_TEST_SUITE_P(Cases, IniParse, ::testing::ValuesIn(kParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ErrorCase {
    const char* name;
    const char* text;
    // Counted from 1, with empty lines and comments included: "\n# c\nfoo=bar\n" fails at 3. For a
    // duplicate it is the line of the second occurrence.
    int line;
};

class IniParseError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(IniParseError, FailsNamingTheLine)
{
    const ErrorCase& c = GetParam();
    try {
        IniDocument::parse(QString::fromUtf8(c.text));
        // FAIL() returns from the test, so a text that parses never reaches the handler. An
        // exception of another type is not caught here and fails the test through GoogleTest.
        FAIL() << "parsed without error";
    } catch (const ConfigError& e) {
        EXPECT_TRUE(e.description().startsWith(QStringLiteral("Line %1: ").arg(c.line))) << e.what();
    }
}

const ErrorCase kErrorCases[] = {
    {"duplicate_section", "[s]\na=1\n[s]\n", 3},
    {"duplicate_key", "[s]\na=1\nb=2\na=3\n", 4},
    {"key_before_any_section", "a = 1\n[s]\n", 1},
    {"key_before_any_section_after_comments", "\n# c\nfoo=bar\n", 3},
    {"line_without_separator", "[s]\njunk\n", 2},
    {"separator_without_key", "[s]\n= v\n", 2},
    {"empty_brackets", "[s]\n[]\n", 2},
};

INSTANTIATE_TEST_SUITE_P(Cases, IniParseError, ::testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IniDocumentWrite, RoundTripKeepsUnknownKeysDropsCommentsAndWritesEmptyValues)
{
    const IniDocument doc = IniDocument::parse(QStringLiteral(
        "; written by hand\n"
        "[DEFAULTS]\n"
        "myCall = LU1ABC ; my call\n"
        "wine = 1\n"
        "message =\n"
        "[CUSTOM]\n"
        "# unknown to the client\n"
        "Anything:goes here\n"
        "notes = first\n"
        "   second\n"
        "[EMPTY]\n"));
    // The writer has one fixed layout, whatever the input looked like. A colon separator becomes "
    // = ", an empty value leaves a blank after the equals sign, a continuation line starts with
    // one tab, and an empty line closes each section, even the one without keys.
    const QString expected = QStringLiteral(
        "[DEFAULTS]\n"
        "myCall = LU1ABC\n"
        "wine = 1\n"
        "message = \n"
        "\n"
        "[CUSTOM]\n"
        "Anything = goes here\n"
        "notes = first\n"
        "\tsecond\n"
        "\n"
        "[EMPTY]\n"
        "\n");
    EXPECT_EQ(doc.toText(), expected);
    // What is written reads back as the same document.
    EXPECT_EQ(IniDocument::parse(doc.toText()), doc);
}

TEST(IniDocumentWrite, EmptyDocumentIsEmptyText)
{
    EXPECT_EQ(IniDocument().toText(), QString());
}

TEST(IniDocumentMerge, ReplacesInPlaceAndAppendsInFirstSeenOrder)
{
    IniDocument living = IniDocument::parse(QStringLiteral("[A]\nx = 1\ny = 2\n[B]\nz = 3\n"));
    living.merge(IniDocument::parse(QStringLiteral("[C]\nw = 9\n[A]\nnew = 4\nx = 10\n")));
    // x keeps its place and takes the new value 10. The key called new goes behind y although it
    // came before x in the merged text, and section C goes last although it came first there.
    EXPECT_EQ(flatten(living), (QStringList{"A|x|10", "A|y|2", "A|new|4", "B|z|3", "C|w|9"}));
}

TEST(IniDocumentEdit, SetAddsSectionsAndKeysAtTheEndRemoveDropsOnlyThatKey)
{
    IniDocument doc;
    doc.setValue(QStringLiteral("SCAN"), QStringLiteral("rooms"), QStringLiteral("A,B"));
    doc.addSection(QStringLiteral("AUTO"));
    doc.addSection(QStringLiteral("SCAN")); // already there: stays first
    doc.setValue(QStringLiteral("AUTO"), QStringLiteral("alarms"), QStringLiteral("X"));
    doc.setValue(QStringLiteral("AUTO"), QStringLiteral("room"), QStringLiteral("R"));
    doc.setValue(QStringLiteral("SCAN"), QStringLiteral("rooms"), QStringLiteral("C"));
    EXPECT_TRUE(doc.removeKey(QStringLiteral("AUTO"), QStringLiteral("alarms")));
    // The second removal finds nothing and returns false. An unknown section gives the same answer
    // and is not created by the call, as the flattened document below shows.
    EXPECT_FALSE(doc.removeKey(QStringLiteral("AUTO"), QStringLiteral("alarms")));
    EXPECT_FALSE(doc.removeKey(QStringLiteral("NONE"), QStringLiteral("alarms")));
    EXPECT_EQ(flatten(doc), (QStringList{"SCAN|rooms|C", "AUTO|room|R"}));
    // Section names are looked up with their case, so "scan" does not find "SCAN".
    EXPECT_FALSE(doc.value(QStringLiteral("scan"), QStringLiteral("rooms")).has_value());
}

} // namespace
