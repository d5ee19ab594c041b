// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>

struct sqlite3_stmt;

namespace quokka {

class SqliteConnection;

// One prepared statement on an open connection, finalised when the object goes away. Values
// always travel as bound parameters, never inside the SQL text.
class SqliteStatement {
public:
    SqliteStatement(SqliteConnection& connection, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // False when the statement could not be prepared or a bind failed.
    bool isValid() const { return stmt_ != nullptr && bindOk_; }

    // Binds by 1-based index or by name (":callsign").
    void bind(int index, const QString& value);
    void bind(int index, qint64 value);
    void bind(const char* name, const QString& value);
    void bind(const char* name, qint64 value);

    // Steps once: true for a row; false when done or failed (see failed()).
    bool next();
    // Runs a statement that returns no rows; false on failure.
    bool run();
    bool failed() const { return failed_; }

    QString text(int column) const;
    // The column's UTF-8 text, valid until the next step.
    QByteArrayView utf8(int column) const;
    qint64 int64(int column) const;

private:
    int indexOf(const char* name);

    SqliteConnection& connection_;
    sqlite3_stmt* stmt_ = nullptr;
    bool bindOk_ = true;
    bool failed_ = false;
};

} // namespace quokka
