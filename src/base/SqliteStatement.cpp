// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/SqliteStatement.h"

#include "base/SqliteConnection.h"

#include <sqlite3.h>

namespace quokka {

// Wraps one SQLite statement from preparation to finalisation: values are bound, next() steps to a
// row, and the column getters read that row. Failures are not thrown; they set bindOk_ or failed_
// and leave their error with the connection, so a caller can make several binds and check only the
// result of next() or run(). Neither flag is ever cleared, so a failed statement stays failed. On
// a closed connection stmt_ stays null and no error is recorded here.
SqliteStatement::SqliteStatement(SqliteConnection& connection, const char* sql) : connection_(connection)
{
    if (!connection.isOpen())
        return;
    if (sqlite3_prepare_v2(connection.handle(), sql, -1, &stmt_, nullptr) != SQLITE_OK) {
        connection_.takeError();
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(stmt_);
}

void SqliteStatement::bind(int index, const QString& value)
{
    if (!stmt_)
        return;
    // The UTF-8 copy dies when this method returns, so SQLITE_TRANSIENT is needed to make SQLite
    // take its own copy of the bytes.
    const QByteArray utf8 = value.toUtf8();
    // An empty QString is bound as '' rather than NULL, like any other text.
    if (sqlite3_bind_text(stmt_, index, utf8.isNull() ? "" : utf8.constData(), static_cast<int>(utf8.size()),
                          SQLITE_TRANSIENT)
        != SQLITE_OK) {
        bindOk_ = false;
        connection_.takeError();
    }
}

void SqliteStatement::bind(int index, qint64 value)
{
    if (!stmt_)
        return;
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) {
        bindOk_ = false;
        connection_.takeError();
    }
}

int SqliteStatement::indexOf(const char* name)
{
    const int index = stmt_ ? sqlite3_bind_parameter_index(stmt_, name) : 0;
    // SQLite numbers parameters from 1, so 0 can stand for both an unknown name and a null
    // statement; the named binds skip binding on it.
    if (index == 0) {
        bindOk_ = false;
        connection_.setError(QStringLiteral("no parameter %1").arg(QString::fromLatin1(name)));
    }
    return index;
}

void SqliteStatement::bind(const char* name, const QString& value)
{
    if (const int index = indexOf(name))
        bind(index, value);
}

void SqliteStatement::bind(const char* name, qint64 value)
{
    if (const int index = indexOf(name))
        bind(index, value);
}

bool SqliteStatement::next()
{
    // A failed bind also stops the statement here, as stepping it would run the SQL with that
    // parameter left NULL.
    if (!isValid() || failed_) {
        failed_ = true;
        return false;
    }
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE) {
        failed_ = true;
        connection_.takeError();
    }
    return false;
}

bool SqliteStatement::run()
{
    while (next()) {
    }
    return !failed_;
}

QString SqliteStatement::text(int column) const
{
    // The text is fetched before its length because sqlite3_column_text may convert the value to
    // UTF-8, and the byte count must be that of the converted text.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    if (!data)
        return QString();
    return QString::fromUtf8(data, sqlite3_column_bytes(stmt_, column));
}

QByteArrayView SqliteStatement::utf8(int column) const
{
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return data ? QByteArrayView(data, sqlite3_column_bytes(stmt_, column)) : QByteArrayView();
}

qint64 SqliteStatement::int64(int column) const
{
    return sqlite3_column_int64(stmt_, column);
}

} // namespace quokka
