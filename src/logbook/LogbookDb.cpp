// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/LogbookDb.h"

#include "base/SqliteConnection.h"
#include "base/SqliteStatement.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace quokka {
namespace {

// The schema, as one script in one transaction, each part only if missing: run on an existing
// file it adds what is missing and leaves every row as it was.
constexpr const char* kCreateScript = R"sql(
BEGIN;
CREATE TABLE IF NOT EXISTS "log" (
    "id" INTEGER NOT NULL UNIQUE,
    "callsign" TEXT,
    "name" TEXT,
    "date" TEXT,
    "time" TEXT,
    "band" TEXT,
    "comment" TEXT,
    "frecuency" TEXT,
    PRIMARY KEY("id" AUTOINCREMENT)
);
CREATE INDEX IF NOT EXISTS "idx_callsign" ON "log" ("callsign");
CREATE INDEX IF NOT EXISTS "idx_date" ON "log" ("date");
CREATE TABLE IF NOT EXISTS "favoritos" (
    "id" INTEGER NOT NULL UNIQUE,
    "room" TEXT,
    "servidor" TEXT,
    PRIMARY KEY("id" AUTOINCREMENT)
);
CREATE INDEX IF NOT EXISTS "idx_room" ON "favoritos" ("room");
CREATE INDEX IF NOT EXISTS "idx_servidor" ON "favoritos" ("servidor");
COMMIT;
)sql";

// The six parts of the schema that a usable file has.
constexpr const char* kSchemaCheck = R"sql(SELECT count(*) FROM sqlite_master WHERE
    (type = 'table' AND name IN ('log', 'favoritos'))
    OR (type = 'index' AND name IN ('idx_callsign', 'idx_date', 'idx_room', 'idx_servidor')))sql";
// Two tables plus four indexes. It has to match the names listed in kSchemaCheck: a part added to
// the script but not to both of these would not be noticed as missing in an existing file.
constexpr int kSchemaParts = 6;

// The order is a contract: fillRecord() and readRows() fetch by position, with "id" at 6 and
// "frecuency" at 7. Moving a column here means changing both.
constexpr const char* kSelectColumns =
    R"sql(SELECT "callsign", "name", "date", "time", "band", "comment", "id", "frecuency" FROM "log" )sql";

void fillRecord(LogRecord& record, const SqliteStatement& row)
{
    record.callsign = row.text(0);
    record.name = row.text(1);
    record.date = row.text(2);
    record.time = row.text(3);
    record.band = row.text(4);
    record.comment = row.text(5);
    record.id = row.int64(6);
    record.frequencyMhz = row.text(7);
}

LogRecord rowToRecord(const SqliteStatement& row)
{
    LogRecord record;
    fillRecord(record, row);
    return record;
}

// Shared by insert() and update(), whose statements use the same seven names. The id is left out:
// SQLite assigns it on insert, and update() binds it itself.
void bindValues(SqliteStatement& statement, const LogRecord& record)
{
    statement.bind(":callsign", record.callsign);
    statement.bind(":name", record.name);
    statement.bind(":date", record.date);
    statement.bind(":time", record.time);
    statement.bind(":band", record.band);
    statement.bind(":comment", record.comment);
    statement.bind(":frecuency", record.frequencyMhz);
}

} // namespace

LogbookDb::LogbookDb(QString file) : file_(std::move(file)) {}

QString LogbookDb::fileIn(const QString& databaseDir)
{
    return QDir(databaseDir).filePath(QStringLiteral("logbook.db3"));
}

bool LogbookDb::exists() const
{
    return QFileInfo::exists(file_);
}

bool LogbookDb::runCreateScript(const QString& file)
{
    SqliteConnection db(file, SqliteConnection::Mode::ReadWrite);
    if (!db.exec(kCreateScript)) {
        // Taken before the ROLLBACK, which would replace the connection's message with its own
        // outcome.
        lastError_ = db.errorMessage();
        // A statement that fails after BEGIN can leave the transaction open; rolling back drops
        // the parts created so far. The result is ignored, as there may be no transaction to end.
        db.exec("ROLLBACK");
        return false;
    }
    return true;
}

bool LogbookDb::createDatabase()
{
    // An existing file is completed in place, keeping its rows; only a new one takes the
    // build-and-rename way below.
    if (exists())
        return runCreateScript(file_);
    const QString dir = QFileInfo(file_).absolutePath();
    // mkpath() also succeeds when the directory is already there.
    if (!QDir().mkpath(dir)) {
        lastError_ = QStringLiteral("cannot create the directory %1").arg(dir);
        return false;
    }
    // Built under another name and renamed once complete: whatever goes wrong on the way, no file
    // appears under the logbook's name that a later start would take for a finished one.
    QTemporaryFile building(file_ + QStringLiteral(".new-XXXXXX"));
    if (!building.open()) {
        lastError_ = building.errorString();
        return false;
    }
    // open() was needed only to reserve a unique name, which stays valid after closing. SQLite
    // then opens the empty file itself and takes it for an empty database.
    building.close();
    // On this return auto-removal is still on, so the half-built file goes away with `building`.
    if (!runCreateScript(building.fileName()))
        return false;
    // A file that appeared meanwhile under the logbook's name is kept, never replaced.
    building.setAutoRemove(false);
    // QFile::rename() refuses to overwrite an existing target. Auto-removal is off by now, so a
    // failed rename has to delete the temporary file by hand.
    if (!QFile::rename(building.fileName(), file_)) {
        QFile::remove(building.fileName());
        lastError_ = QStringLiteral("cannot create %1").arg(file_);
        return false;
    }
    return true;
}

bool LogbookDb::createIfMissing()
{
    if (!exists())
        return createDatabase();
    // A file left by a creation that failed before this check existed holds no schema, or part
    // of it: completed here, so the log works again; rows already there stay.
    int parts = 0;
    {
        // The inner scope closes this connection before runCreateScript() opens its own on the
        // same file.
        SqliteConnection db(file_, SqliteConnection::Mode::ReadWrite);
        SqliteStatement check(db, kSchemaCheck);
        // A count(*) query yields exactly one row, so getting none means the file could not be
        // read or is no database.
        if (!check.next()) {
            lastError_ = db.errorMessage();
            return false;
        }
        parts = int(check.int64(0));
    }
    // A complete schema answers true without running the script. A file with both tables but only
    // two of the indexes counts 4, so the script runs and adds the other two.
    return parts == kSchemaParts || runCreateScript(file_);
}

bool LogbookDb::readRows(LogRowVisitor& visitor)
{
    SqliteConnection db(file_, SqliteConnection::Mode::ReadWrite);
    {
        // Only a hint: if the count fails, the visitor simply gets no expectRows() call, and the
        // query below decides success. As a separate statement it may also differ from the rows
        // that follow if another connection writes in between.
        SqliteStatement count(db, R"sql(SELECT count(*) FROM "log")sql");
        if (count.next())
            visitor.expectRows(static_cast<qsizetype>(count.int64(0)));
    }
    SqliteStatement query(db, (QByteArray(kSelectColumns) + R"sql(ORDER BY "id")sql").constData());
    // One view is refilled for each row. Its texts belong to the statement and go stale with the
    // next step, so a visitor has to copy what it wants to keep.
    LogRowView view;
    while (query.next()) {
        view.callsign = query.utf8(0);
        view.name = query.utf8(1);
        view.date = query.utf8(2);
        view.time = query.utf8(3);
        view.band = query.utf8(4);
        view.comment = query.utf8(5);
        view.id = query.int64(6);
        view.frequencyMhz = query.utf8(7);
        visitor.row(view);
    }
    // next() answers false both at the end of the rows and on an error; failed() tells the two
    // apart.
    if (query.failed()) {
        lastError_ = db.errorMessage();
        return false;
    }
    return true;
}

std::optional<std::vector<LogRecord>> LogbookDb::records()
{
    class Collect final : public LogRowVisitor {
    public:
        void expectRows(qsizetype count) override { records.reserve(static_cast<size_t>(count)); }
        void row(const LogRowView& row) override { records.push_back(toRecord(row)); }
        std::vector<LogRecord> records;
    } collect;
    // Rows collected before an error are dropped, so a caller gets the whole log or nothing.
    if (!readRows(collect))
        return std::nullopt;
    // The explicit move matters: returning a member of a local object would otherwise copy the
    // whole vector.
    return std::move(collect.records);
}

std::optional<LogRecord> LogbookDb::record(qint64 id)
{
    SqliteConnection db(file_, SqliteConnection::Mode::ReadWrite);
    SqliteStatement query(db, (QByteArray(kSelectColumns) + R"sql(WHERE "id" = :id)sql").constData());
    query.bind(":id", id);
    if (query.next())
        return rowToRecord(query);
    // Here a missing id counts as a failure with its own message, whereas newestRecord() and
    // firstRecordOf() leave lastError_ alone when nothing matches.
    lastError_ = query.failed() ? db.errorMessage() : QStringLiteral("no record %1").arg(id);
    return std::nullopt;
}

std::optional<LogRecord> LogbookDb::newestRecord()
{
    SqliteConnection db(file_, SqliteConnection::Mode::ReadWrite);
    SqliteStatement query(db, (QByteArray(kSelectColumns) + R"sql(ORDER BY "id" DESC LIMIT 1)sql").constData());
    if (query.next())
        return rowToRecord(query);
    // An empty log also answers nothing but sets no message, so lastError_ may still hold the text
    // of an earlier operation.
    if (query.failed())
        lastError_ = db.errorMessage();
    return std::nullopt;
}

std::optional<LogRecord> LogbookDb::firstRecordOf(const QString& callsign)
{
    SqliteConnection db(file_, SqliteConnection::Mode::ReadWrite);
    SqliteStatement query(
        db, (QByteArray(kSelectColumns) + R"sql(WHERE "callsign" = :callsign ORDER BY "id" LIMIT 1)sql").constData());
    // The comparison uses SQLite's default binary collation, so "ea1abc" does not find "EA1ABC".
    query.bind(":callsign", callsign);
    if (query.next())
        return rowToRecord(query);
    if (query.failed())
        lastError_ = db.errorMessage();
    return std::nullopt;
}

std::optional<qint64> LogbookDb::insert(const LogRecord& record)
{
    SqliteConnection db(file_, SqliteConnection::Mode::ReadWrite);
    SqliteStatement statement(db, R"sql(INSERT INTO "log" ("callsign", "name", "date", "time", "band", "comment", "frecuency")
VALUES (:callsign, :name, :date, :time, :band, :comment, :frecuency))sql");
    bindValues(statement, record);
    if (!statement.run()) {
        lastError_ = db.errorMessage();
        return std::nullopt;
    }
    // SQLite keeps this value per connection, so it has to be read from the one that inserted;
    // inserts made by others cannot change it.
    return db.lastInsertRowId();
}

bool LogbookDb::update(qint64 id, const LogRecord& record)
{
    SqliteConnection db(file_, SqliteConnection::Mode::ReadWrite);
    SqliteStatement statement(db, R"sql(UPDATE "log" SET "callsign" = :callsign, "name" = :name, "date" = :date,
"time" = :time, "band" = :band, "comment" = :comment, "frecuency" = :frecuency WHERE "id" = :id)sql");
    bindValues(statement, record);
    statement.bind(":id", id);
    if (!statement.run()) {
        lastError_ = db.errorMessage();
        return false;
    }
    // A record removed meanwhile must not pass for a saved edit.
    if (db.changes() != 1) {
        // SQLite counts the rows matched by WHERE even when the values stay the same, so saving an
        // unedited record counts 1 and does not end here.
        lastError_ = QStringLiteral("no record %1").arg(id);
        return false;
    }
    return true;
}

bool LogbookDb::deleteRecord(qint64 id)
{
    SqliteConnection db(file_, SqliteConnection::Mode::ReadWrite);
    SqliteStatement statement(db, R"sql(DELETE FROM "log" WHERE "id" = :id)sql");
    statement.bind(":id", id);
    // Unlike update(), the number of changed rows is not checked: deleting an id that is already
    // gone succeeds.
    if (!statement.run()) {
        lastError_ = db.errorMessage();
        return false;
    }
    return true;
}

bool LogbookDb::deleteAllRecords()
{
    SqliteConnection db(file_, SqliteConnection::Mode::ReadWrite);
    // AUTOINCREMENT keeps its high-water mark in sqlite_sequence, so ids are not reused afterwards.
    SqliteStatement statement(db, R"sql(DELETE FROM "log")sql");
    if (!statement.run()) {
        lastError_ = db.errorMessage();
        return false;
    }
    return true;
}

} // namespace quokka
