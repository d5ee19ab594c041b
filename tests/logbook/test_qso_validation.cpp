// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/QsoValidation.h"
#include "logbook/UploadAccounts.h"

#include <gtest/gtest.h>

using namespace quokka;

namespace {

// Builds a record from the five fields the checks look at; name and comment stay empty. Band and
// frequency default to a matching pair, 2m and 144.000, so a row that is about callsign, date or
// time cannot fail on the later fields.
LogRecord typed(const char* callsign, const char* date, const char* time, const char* band = "2m",
                const char* frequency = "144.000")
{
    LogRecord record;
    record.callsign = QString::fromUtf8(callsign);
    record.date = QString::fromUtf8(date);
    record.time = QString::fromUtf8(time);
    record.band = QString::fromUtf8(band);
    record.frequencyMhz = QString::fromUtf8(frequency);
    return record;
}

} // namespace

// One table fixes which rule fires, and in what order: callsign, date, time, band, frequency. The
// row with ABC, 30/02/2024, 24:00 and an empty band breaks four rules yet expects just
// NO_CALLSIGN.
TEST(QsoValidation, FirstFailureInOrderWithItsField)
{
    struct Case {
        LogRecord fields;
        // An empty optional means the record passes.
        std::optional<QsoCheckFailure> expected;
    };
    // The callsign needs four characters counted before trimming, so " AB " passes with its two
    // spaces and ABC fails. Dates are day/month/year with a four-digit year and must exist in the
    // calendar: 29/02/2024 passes, 29/02/2023 does not. Day, month, hour and minute may have one
    // digit. An empty or blank band gives ENTER_BAND, an unlisted one BAND_INVALID. A frequency is
    // first read as a positive number and then compared with the band, so 0 is FRECUENCY_INVALID
    // while 432.100 on 2m is FRECUENCY_OUT_OF_BAND.
    const Case cases[] = {
        {typed("EA1A", "05/03/2024", "14:07"), std::nullopt},
        {typed("ABC", "05/03/2024", "14:07"), QsoCheckFailure{"NO_CALLSIGN", QsoField::Callsign}},
        {typed("", "05/03/2024", "14:07"), QsoCheckFailure{"NO_CALLSIGN", QsoField::Callsign}},
        {typed(" AB ", "05/03/2024", "14:07"), std::nullopt}, // every character counts
        {typed("ABC", "30/02/2024", "24:00", ""), QsoCheckFailure{"NO_CALLSIGN", QsoField::Callsign}},
        {typed("EA1ABC", "30/02/2024", "14:07"), QsoCheckFailure{"DATE_INVALID", QsoField::Date}},
        {typed("EA1ABC", "29/02/2024", "14:07"), std::nullopt},
        {typed("EA1ABC", "29/02/2023", "14:07"), QsoCheckFailure{"DATE_INVALID", QsoField::Date}},
        {typed("EA1ABC", "05/03/24", "14:07"), QsoCheckFailure{"DATE_INVALID", QsoField::Date}},
        {typed("EA1ABC", "2024-03-05", "14:07"), QsoCheckFailure{"DATE_INVALID", QsoField::Date}},
        {typed("EA1ABC", "13/13/2024", "14:07"), QsoCheckFailure{"DATE_INVALID", QsoField::Date}},
        {typed("EA1ABC", "1/2/2024", "9:5"), std::nullopt},
        {typed("EA1ABC", "05/03/2024", "24:00", ""), QsoCheckFailure{"TIME_INVALID", QsoField::Time}},
        {typed("EA1ABC", "05/03/2024", "12:30:00"), QsoCheckFailure{"TIME_INVALID", QsoField::Time}},
        {typed("EA1ABC", "05/03/2024", "12:60"), QsoCheckFailure{"TIME_INVALID", QsoField::Time}},
        {typed("EA1ABC", "05/03/2024", "1230"), QsoCheckFailure{"TIME_INVALID", QsoField::Time}},
        {typed("EA1ABC", "05/03/2024", "23:59", "", ""), QsoCheckFailure{"ENTER_BAND", QsoField::Band}},
        {typed("EA1ABC", "05/03/2024", "23:59", "  "), QsoCheckFailure{"ENTER_BAND", QsoField::Band}},
        {typed("EA1ABC", "05/03/2024", "00:00", "70cm", ""), QsoCheckFailure{"ENTER_FRECUENCY", QsoField::Frequency}},
        {typed("EA1ABC", "05/03/2024", "00:00", "6m", "50.1"), std::nullopt},
        // Band and frequency as ADIF takes them: a band of its list in any case, a number within it.
        {typed("EA1ABC", "05/03/2024", "00:00", "2m", "144,800"), std::nullopt},
        {typed("EA1ABC", "05/03/2024", "00:00", " 70CM ", " 432,1 "), std::nullopt},
        {typed("EA1ABC", "05/03/2024", "00:00", "1.25m", "223"), std::nullopt},
        {typed("EA1ABC", "05/03/2024", "00:00", "2 m", "144.800"), QsoCheckFailure{"BAND_INVALID", QsoField::Band}},
        {typed("EA1ABC", "05/03/2024", "00:00", "11m", "27.555"), QsoCheckFailure{"BAND_INVALID", QsoField::Band}},
        {typed("EA1ABC", "05/03/2024", "00:00", "144", "144.800"), QsoCheckFailure{"BAND_INVALID", QsoField::Band}},
        {typed("EA1ABC", "05/03/2024", "00:00", "2m", "144.800 MHz"), QsoCheckFailure{"FRECUENCY_INVALID", QsoField::Frequency}},
        {typed("EA1ABC", "05/03/2024", "00:00", "2m", "144,800.5"), QsoCheckFailure{"FRECUENCY_INVALID", QsoField::Frequency}},
        {typed("EA1ABC", "05/03/2024", "00:00", "2m", "-145"), QsoCheckFailure{"FRECUENCY_INVALID", QsoField::Frequency}},
        {typed("EA1ABC", "05/03/2024", "00:00", "2m", "0"), QsoCheckFailure{"FRECUENCY_INVALID", QsoField::Frequency}},
        {typed("EA1ABC", "05/03/2024", "00:00", "2m", "432.100"), QsoCheckFailure{"FRECUENCY_OUT_OF_BAND", QsoField::Frequency}},
        {typed("EA1ABC", "05/03/2024", "00:00", "70cm", "144,8"), QsoCheckFailure{"FRECUENCY_OUT_OF_BAND", QsoField::Frequency}},
    };
    for (const Case& c : cases) {
        // The rows have no names, so the five inputs joined by bars tell which one failed.
        SCOPED_TRACE((c.fields.callsign + '|' + c.fields.date + '|' + c.fields.time + '|' + c.fields.band + '|'
                      + c.fields.frequencyMhz)
                         .toStdString());
        const std::optional<QsoCheckFailure> got = checkQsoFields(c.fields);
        // This must be an ASSERT: the comparison below dereferences both optionals after testing
        // one, which is valid only when both hold a value or neither does.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << (got ? got->textKey : "valid");
        if (got) {
            EXPECT_EQ(*got, *c.expected) << got->textKey;
        }
    }
}

// What the checks tolerate in typed text is normalised here before storing: outer spaces go, and
// 1/2/2024 9:5 becomes 01/02/2024 09:05.
TEST(QsoValidation, StoredFormsAreTrimmedWithTwoDigitDateAndTime)
{
    LogRecord fields = typed(" ea1abc ", " 1/2/2024 ", "9:5 ", " 70cm ", " 420.000 ");
    fields.name = QStringLiteral("  Ana ");
    fields.comment = QStringLiteral(" hi ");
    const LogRecord stored = recordToStore(fields);
    // Trimming leaves the case alone, so a callsign typed in small letters is stored that way.
    EXPECT_EQ(stored.callsign, QStringLiteral("ea1abc"));
    EXPECT_EQ(stored.name, QStringLiteral("Ana"));
    EXPECT_EQ(stored.date, QStringLiteral("01/02/2024"));
    EXPECT_EQ(stored.time, QStringLiteral("09:05"));
    EXPECT_EQ(stored.band, QStringLiteral("70cm"));
    // The frequency stays text, so its trailing zeros survive; turning it into a number and back
    // could give 420.
    EXPECT_EQ(stored.frequencyMhz, QStringLiteral("420.000"));
    EXPECT_EQ(stored.comment, QStringLiteral("hi"));
    EXPECT_EQ(recordToStore(typed("EA1ABC", "1/2/2024", "9:5", "2m", " 144,800 ")).frequencyMhz, QStringLiteral("144.800"))
        << "a decimal comma is stored as the point ADIF needs";
}

// The callsign is appended straight after the caller's sentence, so that sentence has to bring its
// own trailing space. The labels that follow come from the function, not from the caller.
TEST(QsoValidation, DuplicateQuestionShowsTheEarliestContact)
{
    LogRecord earliest = typed("EA1ABC", "05/03/2024", "14:07", "70cm");
    EXPECT_EQ(duplicateContactQuestion(QStringLiteral("There is already a registered contact with the station "), earliest),
              QStringLiteral("There is already a registered contact with the station EA1ABC\n\nFecha: 05/03/2024\n"
                             "Hora: 14:07\nBanda: 70cm\n\n¿ Desea continuar ?"));
}

// Starts from accounts that sit exactly on the minimum lengths, four characters for users and
// passwords and eleven for the QRZ key, so that removing one character must turn the check false.
TEST(UploadAccounts, ChecksCountCharacters)
{
    UploadAccounts accounts;
    accounts.eqslUser = QStringLiteral("abcd");
    accounts.eqslPassword = QStringLiteral("abcd");
    accounts.qrzUser = QStringLiteral("abcd");
    accounts.qrzPassword = QStringLiteral("abcd");
    // The dashes count too: 4 + 1 + 4 + 1 + 1 = 11.
    accounts.qrzApiKeyField = QStringLiteral("ABCD-EFGH-J"); // 11
    EXPECT_TRUE(accounts.eqslConfigured());
    EXPECT_TRUE(accounts.qrzConfigured());

    // Shortening a copy leaves the valid accounts as they are for the steps below.
    UploadAccounts shortKey = accounts;
    shortKey.qrzApiKeyField.chop(1); // 10
    EXPECT_FALSE(shortKey.qrzConfigured());

    // Pointers to members shorten one field per round. Shortening user and password together would
    // still pass if just one of them were checked.
    for (QString UploadAccounts::*member : {&UploadAccounts::qrzUser, &UploadAccounts::qrzPassword}) {
        UploadAccounts shortField = accounts;
        (shortField.*member).chop(1);
        EXPECT_FALSE(shortField.qrzConfigured());
    }
    for (QString UploadAccounts::*member : {&UploadAccounts::eqslUser, &UploadAccounts::eqslPassword}) {
        UploadAccounts shortField = accounts;
        (shortField.*member).chop(1);
        EXPECT_FALSE(shortField.eqslConfigured());
    }
    // The saved key is empty here while the field holds eleven characters, and the account still
    // counts as configured.
    UploadAccounts unsavedKeyOnly = accounts;
    unsavedKeyOnly.qrzApiKeySaved.clear();
    EXPECT_TRUE(unsavedKeyOnly.qrzConfigured()) << "the check reads the field";
}
