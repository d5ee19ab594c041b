// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/LogbookDb.h"
#include "base/SqliteConnection.h"
#include "base/SqliteStatement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quokka;

namespace {

// Runs the logbook's SQLite store against a real file in a temporary directory. The tests start
// with no database, so they create or prepare one before they write, except where a missing or
// foreign file is the point. They write and read through the store, and look at the schema and raw
// rows over a second connection, which shows what really reached the disk. The record builder
// fills in plausible fields, so a test names only the values it cares about.
LogRecord contact(const char* callsign, const char* date = "05/03/2024", const char* comment = "hi")
{
    LogRecord record;
    record.callsign = QString::fromUtf8(callsign);
    record.name = QStringLiteral("Name");
    record.date = QString::fromUtf8(date);
    record.time = QStringLiteral("14:07");
    record.band = QStringLiteral("2m");
    record.comment = QString::fromUtf8(comment);
    record.frequencyMhz = QStringLiteral("144.000");
    return record;
}

class LogbookDbTest : public ::testing::Test {
protected:
    // Opens a connection of its own for one query and returns the first column of the rows as
    // text. It can be called between operations of the store, since nothing stays open after it
    // returns.
    QStringList column(const char* sql)
    {
        SqliteConnection connection(db.file(), SqliteConnection::Mode::ReadWrite);
        SqliteStatement query(connection, sql);
        QStringList values;
        while (query.next())
            values << query.text(0);
        // The loop also ends when a step fails. Without this check an SQL error would look like a
        // short or empty result.
        EXPECT_FALSE(query.failed()) << connection.errorMessage().toStdString();
        return values;
    }

    // Declared before the store, whose path is built from it. Members are destroyed in reverse
    // order, so the directory is removed after the store is gone.
    QTemporaryDir home;
    LogbookDb db{LogbookDb::fileIn(QDir(home.path()).filePath(QStringLiteral("DATABASE")))};
};

} // namespace

TEST_F(LogbookDbTest, FirstStartCreatesTheWholeSchema)
{
    ASSERT_FALSE(db.exists());
    ASSERT_TRUE(db.createIfMissing()) << db.lastError().toStdString();
    EXPECT_TRUE(QFileInfo(db.file()).isFile());
    EXPECT_TRUE(db.file().endsWith(QStringLiteral("/DATABASE/logbook.db3")));

    // SQLite adds sqlite_sequence by itself as soon as a table uses AUTOINCREMENT; it holds the
    // highest id given out so far.
    EXPECT_EQ(column("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"),
              (QStringList{"favoritos", "log", "sqlite_sequence"}));
    // Indexes that SQLite makes for a UNIQUE constraint have no SQL text, so the NULL test leaves
    // just the ones created by name.
    EXPECT_EQ(column("SELECT name || ' ' || tbl_name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL "
                     "ORDER BY name"),
              (QStringList{"idx_callsign log", "idx_date log", "idx_room favoritos", "idx_servidor favoritos"}));
    // Columns in order with their declared types; id is the AUTOINCREMENT key, NOT NULL and UNIQUE.
    EXPECT_EQ(column("SELECT name || ' ' || type || ' ' || \"notnull\" || ' ' || pk FROM pragma_table_info('log')"),
              (QStringList{"id INTEGER 1 1", "callsign TEXT 0 0", "name TEXT 0 0", "date TEXT 0 0", "time TEXT 0 0",
                           "band TEXT 0 0", "comment TEXT 0 0", "frecuency TEXT 0 0"}));
    EXPECT_EQ(column("SELECT name || ' ' || type || ' ' || \"notnull\" || ' ' || pk FROM pragma_table_info('favoritos')"),
              (QStringList{"id INTEGER 1 1", "room TEXT 0 0", "servidor TEXT 0 0"}));
    EXPECT_EQ(column("SELECT name FROM pragma_index_info('idx_callsign')"), QStringList{"callsign"});
    EXPECT_EQ(column("SELECT name FROM pragma_index_info('idx_date')"), QStringList{"date"});
    EXPECT_EQ(column("SELECT name FROM pragma_index_info('idx_room')"), QStringList{"room"});
    EXPECT_EQ(column("SELECT name FROM pragma_index_info('idx_servidor')"), QStringList{"servidor"});
    // The single unique index belongs to the UNIQUE id column. The callsign and date indexes must
    // not be unique, or a second contact with a station or on the same day would be refused.
    EXPECT_EQ(column("SELECT count(*) FROM pragma_index_list('log') WHERE \"unique\" = 1"), QStringList{"1"});
    for (const QString& sql : column("SELECT sql FROM sqlite_master WHERE name IN ('log', 'favoritos')")) {
        EXPECT_TRUE(sql.contains(QStringLiteral("AUTOINCREMENT"))) << sql.toStdString();
        EXPECT_TRUE(sql.contains(QStringLiteral("\"id\" INTEGER NOT NULL UNIQUE"))) << sql.toStdString();
    }
    EXPECT_EQ(db.records().value().size(), 0u);
}

TEST_F(LogbookDbTest, AnExistingFileIsKeptAsItIs)
{
    ASSERT_TRUE(db.createIfMissing());
    ASSERT_TRUE(db.insert(contact("EA1ABC")));
    ASSERT_TRUE(db.createIfMissing());
    EXPECT_EQ(db.records().value().size(), 1u);
}

TEST_F(LogbookDbTest, AMissingFileIsNeverCreatedByAnOperation)
{
    // A failed read gives no value at all, which keeps it apart from an empty log, whose value is
    // a list of size 0.
    EXPECT_FALSE(db.records().has_value());
    EXPECT_FALSE(db.insert(contact("EA1ABC")).has_value());
    EXPECT_FALSE(db.lastError().isEmpty());
    EXPECT_FALSE(db.exists());
}

TEST_F(LogbookDbTest, ValuesTravelAsTheyAreTyped)
{
    ASSERT_TRUE(db.createIfMissing());
    // Quotes, SQL and non-ASCII text are data, never part of a statement.
    LogRecord tricky = contact("O'BRIEN", "05/03/2024", "\"); DROP TABLE log; -- ñandú 📻");
    tricky.name = QStringLiteral("' OR '1'='1");
    const std::optional<qint64> id = db.insert(tricky);
    ASSERT_TRUE(id) << db.lastError().toStdString();
    // The insert hands the new id back and leaves the record passed in as it was, so the id is
    // filled in before whole records are compared.
    tricky.id = *id;
    EXPECT_EQ(db.record(*id), tricky);
    EXPECT_EQ(db.records().value(), std::vector<LogRecord>{tricky});
}

TEST_F(LogbookDbTest, LookupsAnswerTheRightRecord)
{
    ASSERT_TRUE(db.createIfMissing());
    const qint64 first = db.insert(contact("EA1ABC", "01/01/2024", "first")).value();
    db.insert(contact("LU1XYZ", "02/01/2024", "other"));
    db.insert(contact("EA1ABC", "03/01/2024", "later"));
    db.insert(contact("ea1abc", "04/01/2024", "newest"));

    // EA1ABC has two rows in this spelling, and the lower id wins. The lower-case row counts as
    // another station.
    EXPECT_EQ(db.firstRecordOf(QStringLiteral("EA1ABC"))->id, first);
    EXPECT_EQ(db.firstRecordOf(QStringLiteral("ea1abc"))->comment, QStringLiteral("newest")) << "exact comparison";
    EXPECT_FALSE(db.firstRecordOf(QStringLiteral("EA1ABC ")).has_value()) << "compared as typed";
    EXPECT_EQ(db.newestRecord()->comment, QStringLiteral("newest"));

    LogRecord changed = contact("EA1ABC", "09/09/2024", "changed");
    ASSERT_TRUE(db.update(first, changed));
    // The row to change is chosen by the first argument, not by the record, which carries no id
    // until here.
    changed.id = first;
    EXPECT_EQ(db.record(first), changed);
    // To SQLite an UPDATE that matches no row is a success, so the store has to look further than
    // the statement's result.
    EXPECT_FALSE(db.update(9999, changed)) << "no such record is no success";
}

TEST_F(LogbookDbTest, IdsAreNeverReusedAndFavouritesSurviveClearing)
{
    ASSERT_TRUE(db.createIfMissing());
    {
        SqliteConnection connection(db.file(), SqliteConnection::Mode::ReadWrite);
        ASSERT_TRUE(connection.exec("INSERT INTO favoritos (room, servidor) VALUES ('TG7', 'master')"));
    }
    db.insert(contact("EA1ABC"));
    db.insert(contact("EA1ABD"));
    const qint64 last = db.insert(contact("EA1ABE")).value();
    ASSERT_TRUE(db.deleteRecord(last));
    // The ids so far are 1, 2 and 3. With 3 deleted, a plain rowid would give 3 again;
    // AUTOINCREMENT goes on to 4.
    EXPECT_EQ(db.insert(contact("EA1ABF")).value(), last + 1);

    ASSERT_TRUE(db.deleteAllRecords());
    EXPECT_TRUE(db.records().value().empty());
    // Emptying the table must leave its counter in sqlite_sequence alone. The next id is then 5,
    // where a table dropped and made anew would start at 1.
    EXPECT_EQ(db.insert(contact("EA1ABG")).value(), last + 2);
    EXPECT_EQ(column("SELECT room FROM favoritos"), QStringList{"TG7"});
}

TEST_F(LogbookDbTest, AFileWithAnIncompleteSchemaIsCompletedAtStartUp)
{
    struct Case {
        const char* what;
        const char* sql; // run on a fresh file before the start; nullptr: a file of no bytes
        QStringList kept;
    };
    const Case cases[] = {
        {"no bytes, as a creation that failed left it", nullptr, {}},
        {"a database with no tables", "PRAGMA user_version = 0", {}},
        {"the favourites only", "CREATE TABLE favoritos (id INTEGER NOT NULL UNIQUE, room TEXT, servidor TEXT, "
                                "PRIMARY KEY(id AUTOINCREMENT)); INSERT INTO favoritos (room, servidor) VALUES ('TG7', 'm')", {}},
        {"both tables, no indexes", "CREATE TABLE log (id INTEGER NOT NULL UNIQUE, callsign TEXT, name TEXT, date TEXT, "
                                    "time TEXT, band TEXT, comment TEXT, frecuency TEXT, PRIMARY KEY(id AUTOINCREMENT)); "
                                    "CREATE TABLE favoritos (id INTEGER NOT NULL UNIQUE, room TEXT, servidor TEXT, "
                                    "PRIMARY KEY(id AUTOINCREMENT)); INSERT INTO log (callsign) VALUES ('EA1OLD')", {"EA1OLD"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one store and one path, so the file of the case before has to go first.
        QFile::remove(db.file());
        // The store has not made its directory yet in the first round, and opening a file for
        // writing does not create one.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(db.file()).absolutePath()));
        {
            // SQLite accepts a file of no bytes as an empty database. The block closes the file
            // before a connection opens it.
            QFile file(db.file());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        if (c.sql) {
            SqliteConnection connection(db.file(), SqliteConnection::Mode::ReadWrite);
            ASSERT_TRUE(connection.exec(c.sql)) << connection.errorMessage().toStdString();
        }
        ASSERT_TRUE(db.createIfMissing()) << db.lastError().toStdString();
        EXPECT_EQ(column("SELECT name FROM sqlite_master WHERE name IN ('log', 'favoritos', 'idx_callsign', 'idx_date', "
                         "'idx_room', 'idx_servidor') ORDER BY name"),
                  (QStringList{"favoritos", "idx_callsign", "idx_date", "idx_room", "idx_servidor", "log"}));
        ASSERT_TRUE(db.insert(contact("EA1NEW"))) << db.lastError().toStdString();
        // In the last case the result is EA1OLD, then EA1NEW: completing the schema added the
        // indexes without building the log table again.
        EXPECT_EQ(column("SELECT callsign FROM log ORDER BY id"), c.kept + QStringList{"EA1NEW"}) << "rows already there stay";
    }
}

TEST_F(LogbookDbTest, AFileThatIsNoDatabaseIsLeftAsItIs)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(db.file()).absolutePath()));
    // The line has 44 bytes, so the file holds 8800, far more than SQLite's 100-byte header. It
    // cannot pass for an empty or cut-off database.
    const QByteArray text = QByteArray("not a database, but the operator's own file\n").repeated(200);
    {
        QFile file(db.file());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    EXPECT_FALSE(db.createIfMissing());
    EXPECT_FALSE(db.lastError().isEmpty());
    QFile file(db.file());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compared byte by byte, since a refusal that had already written a header or emptied the file
    // would still return false.
    EXPECT_EQ(file.readAll(), text);
}

TEST_F(LogbookDbTest, CreationLeavesTheLogbookFileAlone)
{
    ASSERT_TRUE(db.createDatabase()) << db.lastError().toStdString();
    // The directory listing would also show a journal or a temporary file that stayed behind next
    // to the database.
    EXPECT_EQ(QDir(QFileInfo(db.file()).absolutePath()).entryList(QDir::Files), QStringList{"logbook.db3"})
        << "no file of the building left over";
    ASSERT_TRUE(db.insert(contact("EA1ABC")));
    ASSERT_TRUE(db.createDatabase()) << "on an existing file only what is missing";
    EXPECT_EQ(db.records().value().size(), 1u);
}
