// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "logbook/LogRecord.h"
#include "logbook/LogRowVisitor.h"

#include <QString>
#include <optional>
#include <vector>

namespace quokka {

// The logbook database file (`DATABASE/logbook.db3`): the contacts of table `log` and the table
// `favoritos` of the favourite rooms. Every operation opens the file, runs its statements, commits
// what it wrote and closes it again, so that no connection outlives the operation and other
// readers (the uploads, the favourites) only ever meet SQLite's own locking.
//
// Operations answer false / nothing when the file cannot be opened, read or written; lastError()
// then tells why. They never create a missing file, except createIfMissing() and createDatabase().
class LogbookDb {
public:
    explicit LogbookDb(QString file);

    // DATABASE/logbook.db3 under the client's database directory.
    static QString fileIn(const QString& databaseDir);

    const QString& file() const { return file_; }
    bool exists() const;

    // createDatabase: both tables and their four indexes in one script, each only if missing.
    // A new file is built under a temporary name and renamed when complete, so a failure leaves
    // no file behind. Creates the DATABASE/ directory when needed.
    bool createDatabase();
    // Start-up: creates the database when the file does not exist yet; an existing file whose
    // schema is incomplete (a creation that failed half-way) gets the missing parts. False when
    // the file could not be created or read, or is no database.
    bool createIfMissing();

    // reloadRecords's query: every record, ascending id. Nothing when the file can't be read.
    std::optional<std::vector<LogRecord>> records();
    // The same rows handed to `visitor` one by one; false when the file can't be read (the visitor
    // may then have seen part of them).
    bool readRows(LogRowVisitor& visitor);
    // The record with this id.
    std::optional<LogRecord> record(qint64 id);
    // The record with the highest id.
    std::optional<LogRecord> newestRecord();
    // The earliest record (lowest id) whose callsign equals `callsign` exactly.
    std::optional<LogRecord> firstRecordOf(const QString& callsign);

    // Inserts into `log` (the id of `record` is ignored): the new record's id.
    std::optional<qint64> insert(const LogRecord& record);
    // Writes the seven values of the record `id`. False also when no such record exists.
    bool update(qint64 id, const LogRecord& record);
    // Deleting one record / every record. `favoritos` is never touched.
    bool deleteRecord(qint64 id);
    bool deleteAllRecords();

    // Why the last operation failed.
    const QString& lastError() const { return lastError_; }

private:
    bool runCreateScript(const QString& file);

    QString file_;
    QString lastError_;
};

} // namespace quokka
