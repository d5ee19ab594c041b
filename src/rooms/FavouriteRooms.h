// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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

// The favourite rooms in the logbook database, each kept for the master it was added on. Every
// operation opens the file, runs one statement with bound parameters and closes it again, so any
// thread may call it. A file that cannot be opened or written makes an operation do nothing
// (empty answer, false); a missing file is never created here.
//
// Rooms and masters are compared after removing the blanks around them, exactly otherwise.
class FavouriteRooms {
public:
    explicit FavouriteRooms(QString databaseFile);

    // favouritesOf: the favourites of `master`, ordered by room.
    QList<FavouriteRoom> favouritesOf(const QString& master) const;
    // findFavourite: the first row with this room on `master`.
    std::optional<FavouriteRoom> findFavourite(const QString& room, const QString& master) const;
    // addFavourite: adds the room unless `master` has it already. True when it is stored.
    bool addFavourite(const QString& room, const QString& master) const;
    // removeFavourite: removes every row with this room on `master`.
    bool removeFavourite(const QString& room, const QString& master) const;

private:
    QString file_;
};

} // namespace quokka
