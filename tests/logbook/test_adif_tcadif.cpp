// SPDX-License-Identifier: GPL-3.0-or-later
// The exported file read back by an independent ADIF parser (tcadif, under node). Skipped where
// node or the parser is not installed: `npm ci --prefix tests/logbook/adif-check` brings it.
#include "logbook/AdifExport.h"
#include "logbook/LogbookDb.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quokka;

namespace {

// Sends contacts through the whole export path and has a separate parser judge the result. The
// records are inserted into a fresh database in a temporary directory, AdifExport writes them to a
// file, and a node script parses that file and prints JSON, which is compared field by field with
// a table. The table follows the order of insertion, so a record that is lost, split or shifted
// shows up at its index. Without node or the installed parser the test is skipped, not failed.
LogRecord contact(const char* callsign, const char* date, const char* time, const char* band, const char* frequency,
                  const char* comment)
{
    LogRecord record;
    record.callsign = QString::fromUtf8(callsign);
    record.name = QStringLiteral("not exported");
    record.date = QString::fromUtf8(date);
    record.time = QString::fromUtf8(time);
    record.band = QString::fromUtf8(band);
    record.frequencyMhz = QString::fromUtf8(frequency);
    record.comment = QString::fromUtf8(comment);
    return record;
}

} // namespace

TEST(AdifIndependentParser, ReadsBackEveryExportedRecord)
{
    // Empty when node is not on the search path. The package file is checked too, since node alone
    // could not run the script's parser.
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    const QDir checkDir(QStringLiteral(QUOKKA_TEST_SOURCE_DIR "/logbook/adif-check"));
    if (node.isEmpty() || !QFileInfo::exists(checkDir.filePath(QStringLiteral("node_modules/tcadif/package.json"))))
        GTEST_SKIP() << "node or tcadif missing: npm ci --prefix tests/logbook/adif-check";

    // Declared before the database so that it is destroyed after it: the directory is removed only
    // once db is gone.
    QTemporaryDir home;
    LogbookDb db(LogbookDb::fileIn(home.path()));
    ASSERT_TRUE(db.createIfMissing());
    // Non-ASCII comments are read by their byte lengths (see check.js); a record after them shows
    // that nothing shifted.
    const std::vector<LogRecord> records{
        contact("EA1ABC", "05/03/2024", "14:07", "2m", "144.000", "hi"),
        contact(" LU1XYZ ", "1/2/2024", "9:5", "70cm", "420.000", ""),
        contact("CX2AB", "31/12/2023", "23:59", "2m", "144.000", "a <eor> & #1 <b:3>x"),
        contact("PY2ABC", "01/01/2024", "00:00", "2m", "144.000", "Grüße aus São Paulo 📻"),
        contact("EA7XYZ", "02/01/2024", "10:10", "70cm", "420.000", "ñ<eor>€"),
        contact("LU5ZZZ", "03/01/2024", "11:11", "2m", "144.000", "after"),
    };
    // The dates are not in order: the third contact, of 31/12/2023, is the oldest. The comparison
    // below therefore also shows that the export keeps the order of insertion.
    for (const LogRecord& record : records)
        ASSERT_TRUE(db.insert(record));
    const QString file = QDir(home.path()).filePath(QStringLiteral("log.adi"));
    AdifExport exporter(db, QStringLiteral("NOCALL"));
    ASSERT_TRUE(exporter.writeTo(file)) << exporter.errorString().toStdString();

    QProcess parser;
    // The arguments go to node as a list, without a shell, so blanks in either path need no
    // quoting.
    parser.start(node, {checkDir.filePath(QStringLiteral("check.js")), file});
    // False if node fails to start or takes longer than 30 seconds; the exit code means something
    // only after this has passed.
    ASSERT_TRUE(parser.waitForFinished(30000));
    ASSERT_EQ(parser.exitCode(), 0) << parser.readAllStandardError().toStdString();
    const QJsonObject parsed = QJsonDocument::fromJson(parser.readAllStandardOutput()).object();
    // A missing key would be undefined, which isNull() does not accept. The script has to print an
    // explicit null, so empty or broken output fails here too.
    EXPECT_TRUE(parsed.value(QStringLiteral("header")).isNull()) << "no header";
    const QJsonArray qsos = parsed.value(QStringLiteral("qsos")).toArray();
    // Two comments contain "<eor>"; if either ended its record early, the count or the fields
    // below would be off.
    ASSERT_EQ(qsos.size(), 6);

    struct Expected {
        const char* call;
        const char* date;
        const char* time;
        const char* band;
        const char* freq;
        const char* comment; // nullptr: an empty field, which the parser leaves out
    };
    // Values as the parser hands them back, with the band in upper case though it was stored as
    // "2m". The second row shows the clean-up on export: " LU1XYZ " loses its blanks, "1/2/2024"
    // becomes 20240201 and "9:5" becomes 0905.
    const Expected expected[] = {
        {"EA1ABC", "20240305", "1407", "2M", "144.000", "hi"},
        {"LU1XYZ", "20240201", "0905", "70CM", "420.000", nullptr},
        {"CX2AB", "20231231", "2359", "2M", "144.000", "a <eor> & #1 <b:3>x"},
        {"PY2ABC", "20240101", "0000", "2M", "144.000", "Grüße aus São Paulo 📻"},
        {"EA7XYZ", "20240102", "1010", "70CM", "420.000", "ñ<eor>€"},
        {"LU5ZZZ", "20240103", "1111", "2M", "144.000", "after"},
    };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const QJsonObject qso = qsos[i].toObject();
        EXPECT_EQ(qso.value("STATION_CALLSIGN").toString(), QStringLiteral("NOCALL"));
        EXPECT_EQ(qso.value("CALL").toString(), QString::fromUtf8(expected[i].call));
        EXPECT_EQ(qso.value("QSO_DATE").toString(), QString::fromUtf8(expected[i].date));
        EXPECT_EQ(qso.value("TIME_ON").toString(), QString::fromUtf8(expected[i].time));
        EXPECT_EQ(qso.value("BAND").toString(), QString::fromUtf8(expected[i].band));
        EXPECT_EQ(qso.value("FREQ").toString(), QString::fromUtf8(expected[i].freq));
        // contact() sets none of the next four values; the export adds the same ones to each
        // record.
        EXPECT_EQ(qso.value("MODE").toString(), QStringLiteral("DIGITALVOICE"));
        EXPECT_EQ(qso.value("RST_RCVD").toString(), QStringLiteral("59"));
        EXPECT_EQ(qso.value("RST_SENT").toString(), QStringLiteral("59"));
        EXPECT_EQ(qso.value("TX_PWR").toString(), QStringLiteral("5"));
        if (expected[i].comment) {
            EXPECT_EQ(qso.value("COMMENT").toString(), QString::fromUtf8(expected[i].comment));
        } else {
            // Tests for the key itself, because toString() would give an empty string for a
            // missing field and an empty one alike.
            EXPECT_FALSE(qso.contains("COMMENT"));
        }
        // Every record was given a name, so its absence shows that the export leaves it out.
        EXPECT_FALSE(qso.contains("NAME"));
    }
}
