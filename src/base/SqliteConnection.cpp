// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/SqliteConnection.h"

#include <sqlite3.h>

namespace quokka {

namespace {
// Wraps one SQLite handle and keeps the text of its last failure. The constructor either sets db_
// or leaves it null with the reason in error_; the other methods check db_ first, so they can be
// called on a failed connection. The timeout is how long a statement retries against a lock before
// it reports busy.
constexpr int kBusyTimeoutMs = 5000;
}

SqliteConnection::SqliteConnection(const QString& file, Mode mode)
{
    // A connection lives within one operation on one thread, so SQLite's per-call locking is not needed.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (mode == Mode::ReadWriteCreate)
        flags |= SQLITE_OPEN_CREATE;
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(file.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // The message belongs to the handle, so it is copied before the close. The handle is null
        // when SQLite could not allocate one.
        error_ = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(db); // a failed open may still hand out a handle
        return;
    }
    db_ = db;
    // Result codes now carry detail in the upper bits: a unique violation is 2067, and 2067 & 0xff
    // gives the plain constraint code 19.
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
}

SqliteConnection::~SqliteConnection()
{
    if (db_)
        sqlite3_close_v2(db_);
}

bool SqliteConnection::exec(const char* sql)
{
    if (!db_)
        return false;
    char* message = nullptr;
    // Stops at the first failing statement; earlier ones keep their effect unless a transaction is
    // rolled back.
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        error_ = message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(message);
        return false;
    }
    return true;
}

int SqliteConnection::changes() const
{
    return db_ ? sqlite3_changes(db_) : 0;
}

qint64 SqliteConnection::lastInsertRowId() const
{
    return db_ ? sqlite3_last_insert_rowid(db_) : 0;
}

void SqliteConnection::takeError()
{
    if (db_)
        error_ = QString::fromUtf8(sqlite3_errmsg(db_));
}

} // namespace quokka
