// SPDX-License-Identifier: GPL-3.0-or-later
#include "rooms/FavouriteRooms.h"

#include "base/SqliteConnection.h"
#include "base/SqliteStatement.h"

namespace quokka {

FavouriteRooms::FavouriteRooms(QString databaseFile) : file_(std::move(databaseFile)) {}

QList<FavouriteRoom> FavouriteRooms::favouritesOf(const QString& master) const
{
    QList<FavouriteRoom> rows;
    SqliteConnection db(file_, SqliteConnection::Mode::ReadWrite);
    if (!db.isOpen())
        return rows;
    SqliteStatement query(db, R"sql(SELECT "room", "id" FROM "favoritos" WHERE "servidor" = :servidor ORDER BY "room")sql");
    query.bind(":servidor", master.trimmed());
    if (!query.isValid())
        return rows;
    while (query.next())
        rows.append({query.text(0), query.int64(1)});
    return rows;
}

std::optional<FavouriteRoom> FavouriteRooms::findFavourite(const QString& room, const QString& master) const
{
    SqliteConnection db(file_, SqliteConnection::Mode::ReadWrite);
    if (!db.isOpen())
        return std::nullopt;
    SqliteStatement query(
        db, R"sql(SELECT "room", "id" FROM "favoritos" WHERE "room" = :room AND "servidor" = :servidor ORDER BY "id" LIMIT 1)sql");
    query.bind(":room", room.trimmed());
    query.bind(":servidor", master.trimmed());
    if (!query.isValid() || !query.next())
        return std::nullopt;
    return FavouriteRoom{query.text(0), query.int64(1)};
}

bool FavouriteRooms::addFavourite(const QString& room, const QString& master) const
{
    if (findFavourite(room, master))
        return true;
    SqliteConnection db(file_, SqliteConnection::Mode::ReadWrite);
    if (!db.isOpen())
        return false;
    SqliteStatement insert(db, R"sql(INSERT INTO "favoritos" ("room", "servidor") VALUES (:room, :servidor))sql");
    insert.bind(":room", room.trimmed());
    insert.bind(":servidor", master.trimmed());
    return insert.isValid() && insert.run();
}

bool FavouriteRooms::removeFavourite(const QString& room, const QString& master) const
{
    SqliteConnection db(file_, SqliteConnection::Mode::ReadWrite);
    if (!db.isOpen())
        return false;
    SqliteStatement remove(db, R"sql(DELETE FROM "favoritos" WHERE "room" = :room AND "servidor" = :servidor)sql");
    remove.bind(":room", room.trimmed());
    remove.bind(":servidor", master.trimmed());
    return remove.isValid() && remove.run();
}

} // namespace quokka
