// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <functional>
#include <memory>

class QComboBox;
class QMenu;
class QPoint;

namespace quokka {

class FavouriteRooms;

// The room box's right-click menu: "Agregar a Favoritos" while a country is chosen, "Eliminar de
// Favoritos" while the favourites are listed. The room goes into (or out of) the favourites of the
// master in use; nothing is reported, also when the database cannot be written.
class FavouritesMenu : public QObject {
    Q_OBJECT
public:
    struct Context {
        QComboBox& countryChooser;
        QComboBox& roomChooser;
        FavouriteRooms& favourites;
        QString favouritesEntry;                     // COMBO_FAV in the interface language
        std::function<QString()> master;             // the master in use
        std::function<void()> showFavourites;        // choicesForEntry for COMBO_FAV, no room change
    };

    explicit FavouritesMenu(Context context, QObject* parent = nullptr);
    ~FavouritesMenu() override;

    // openAt: opens the menu at `globalPos`, only while the room box holds a room.
    void openAt(const QPoint& globalPos);
    void addToFavourites();
    void removeFromFavourites();

    QMenu& menu() const { return *menu_; }

private:
    // The room box's room, or nothing when it is empty or the developers' room.
    QString roomToStore() const;
    bool favouritesShown() const;

    Context context_;
    std::unique_ptr<QMenu> menu_;
};

} // namespace quokka
