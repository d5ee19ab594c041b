// SPDX-License-Identifier: GPL-3.0-or-later
#include "rooms/FavouriteRooms.h"

#include "base/SqliteConnection.h"
#include "base/SqliteStatement.h"

namespace quokka {

// Answers favourite-room lookups from a per-master cache and sends changes through the database
// file. Lookups go through favouritesOf, which fills the cache on first use; both changes go
// through writeThrough, which refreshes it by reread once the write succeeds. The cache key is the
// trimmed master name, so every access must trim the same way.
FavouriteRooms::FavouriteRooms(QString databaseFile) : file_(std::move(databaseFile)) {}

std::optional<QList<FavouriteRoom>> FavouriteRooms::readFavourites(const QString& master) const
{
    SqliteConnection db(file_, SqliteConnection::Mode::ReadWrite);
    if (!db.isOpen())
        return std::nullopt;
    SqliteStatement query(db, R"sql(SELECT "room", "id" FROM "favoritos" WHERE "servidor" = :servidor ORDER BY "room")sql");
    query.bind(":servidor", master);
    if (!query.isValid())
        return std::nullopt;
    QList<FavouriteRoom> rows;
    while (query.next())
        rows.append({query.text(0), query.int64(1)});
    return rows;
}

QList<FavouriteRoom> FavouriteRooms::favouritesOf(const QString& master) const
{
    const QString key = master.trimmed();
    // A master without favourites is remembered too, as an empty list, so it does not cause a file
    // read at every rebuild.
    if (const auto known = known_.constFind(key); known != known_.cend())
        return *known;
    std::optional<QList<FavouriteRoom>> rows = readFavourites(key);
    // A failed read is not stored; an empty list kept here would hide the favourites until the
    // next successful write.
    if (!rows)
        return {};
    known_.insert(key, *rows);
    return *rows;
}

std::optional<FavouriteRoom> FavouriteRooms::findFavourite(const QString& room, const QString& master) const
{
    const QString name = room.trimmed();
    std::optional<FavouriteRoom> first;
    for (const FavouriteRoom& row : favouritesOf(master)) {
        // Rows come ordered by room, not by id, so the lowest id has to be searched for: with ids
        // 7 and 3 for the same room, the row with 3 is returned.
        if (row.room == name && (!first || row.id < first->id))
            first = row;
    }
    return first;
}

void FavouriteRooms::reread(const QString& master)
{
    const QString key = master.trimmed();
    // When the read fails after a successful write, the remembered rows are out of date; dropping
    // them makes the next favouritesOf go to the file.
    if (std::optional<QList<FavouriteRoom>> rows = readFavourites(key))
        known_.insert(key, *rows);
    else
        known_.remove(key);
}

bool FavouriteRooms::addFavourite(const QString& room, const QString& master)
{
    // Keeps a second add of the same room from inserting another row; it counts as success because
    // the room is stored.
    if (findFavourite(room, master))
        return true;
    return writeThrough(R"sql(INSERT INTO "favoritos" ("room", "servidor") VALUES (:room, :servidor))sql", room, master);
}

bool FavouriteRooms::removeFavourite(const QString& room, const QString& master)
{
    return writeThrough(R"sql(DELETE FROM "favoritos" WHERE "room" = :room AND "servidor" = :servidor)sql", room, master);
}

bool FavouriteRooms::writeThrough(const char* sql, const QString& room, const QString& master)
{
    // Declared outside the inner block, whose end closes the statement and then the connection
    // before reread opens its own.
    bool written = false;
    {
        SqliteConnection db(file_, SqliteConnection::Mode::ReadWrite);
        if (!db.isOpen())
            return false;
        SqliteStatement statement(db, sql);
        statement.bind(":room", room.trimmed());
        statement.bind(":servidor", master.trimmed());
        written = statement.isValid() && statement.run();
    }
    // The file is the truth: what is remembered is read back from it.
    if (written)
        reread(master);
    return written;
}

} // namespace quokka
