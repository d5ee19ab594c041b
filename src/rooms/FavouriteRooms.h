// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace quokka {

// One row of table `favoritos`.
struct FavouriteRoom {
    QString room;
    qint64 id = 0;

    bool operator==(const FavouriteRoom&) const = default;
};

// The favourite rooms in the logbook database, each kept for the master it was added on. The room
// boxes ask for them at every rebuild (once a second while scanning), so a master's rows are read
// from the file once and then answered from memory; adding and removing write to the file first and
// then read that master's rows back. Every file access opens the file, runs one statement with bound
// parameters and closes it again. A file that cannot be opened or written makes an operation do
// nothing (empty answer, false) and is tried again next time; a missing file is never created here.
// The one table writer of the program: nothing else changes `favoritos` behind its back. One thread.
//
// Rooms and masters are compared after removing the blanks around them, exactly otherwise.
class FavouriteRooms {
public:
    explicit FavouriteRooms(QString databaseFile);

    // favouritesOf: the favourites of `master`, ordered by room.
    QList<FavouriteRoom> favouritesOf(const QString& master) const;
    // findFavourite: the first row (lowest id) with this room on `master`.
    std::optional<FavouriteRoom> findFavourite(const QString& room, const QString& master) const;
    // addFavourite: adds the room unless `master` has it already. True when it is stored.
    bool addFavourite(const QString& room, const QString& master);
    // removeFavourite: removes every row with this room on `master`.
    bool removeFavourite(const QString& room, const QString& master);

private:
    // The rows of `master` (trimmed) in the file, or nothing when it cannot be read.
    std::optional<QList<FavouriteRoom>> readFavourites(const QString& master) const;
    // After a write: the rows read back, or forgotten when they cannot be.
    void reread(const QString& master);
    // The statement run with the room and master bound, then the master's rows read back.
    bool writeThrough(const char* sql, const QString& room, const QString& master);

    QString file_;
    mutable QHash<QString, QList<FavouriteRoom>> known_; // by trimmed master
};

} // namespace quokka
