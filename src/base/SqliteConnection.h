// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

struct sqlite3;

namespace quokka {

// One open SQLite database file; closed when the object goes away. Every connection waits a
// while for a lock held by another one instead of failing at once, because the logbook and the
// favourites are written from several places that each open their own connection.
class SqliteConnection {
public:
    enum class Mode { ReadWrite, ReadWriteCreate };

    // Opens `file`; check isOpen(). ReadWrite never creates a missing file.
    SqliteConnection(const QString& file, Mode mode);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    bool isOpen() const { return db_ != nullptr; }
    sqlite3* handle() const { return db_; }

    // Runs one or more statements without parameters (schema scripts, BEGIN/COMMIT).
    bool exec(const char* sql);

    // Rows changed by the last INSERT, UPDATE or DELETE.
    int changes() const;
    qint64 lastInsertRowId() const;

    // The last error of this connection, or why it could not be opened.
    const QString& errorMessage() const { return error_; }
    void setError(const QString& message) { error_ = message; }
    // Takes SQLite's message for the last failed call on this connection.
    void takeError();

private:
    sqlite3* db_ = nullptr;
    QString error_;
};

} // namespace quokka
