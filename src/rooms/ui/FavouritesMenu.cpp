// SPDX-License-Identifier: GPL-3.0-or-later
#include "rooms/ui/FavouritesMenu.h"

#include "rooms/RoomChoices.h"
#include "rooms/FavouriteRooms.h"

#include <QComboBox>
#include <QMenu>

namespace quokka {

FavouritesMenu::FavouritesMenu(Context context, QObject* parent)
    : QObject(parent), context_(std::move(context)), menu_(std::make_unique<QMenu>())
{
    // The same labels in every interface language.
    menu_->addAction(QStringLiteral("Agregar a Favoritos"), this, &FavouritesMenu::menu_add_fav);
    menu_->addAction(QStringLiteral("Eliminar de Favoritos"), this, &FavouritesMenu::menu_del_fav);
}

FavouritesMenu::~FavouritesMenu() = default;

void FavouritesMenu::popup_salas(const QPoint& globalPos)
{
    if (context_.combo_sala.currentText().isEmpty())
        return;
    menu_->popup(globalPos);
}

QString FavouritesMenu::roomToStore() const
{
    const QString room = context_.combo_sala.currentText().trimmed();
    if (room == QLatin1String(kDevtestRoom))
        return {};
    return room;
}

bool FavouritesMenu::favouritesShown() const
{
    return context_.combo_pais.currentText() == context_.favouritesEntry;
}

void FavouritesMenu::menu_add_fav()
{
    if (favouritesShown())
        return;
    const QString room = roomToStore();
    if (!room.isEmpty())
        context_.favourites.agregar_favoritos(room, context_.master());
}

void FavouritesMenu::menu_del_fav()
{
    if (!favouritesShown())
        return;
    const QString room = roomToStore();
    if (room.isEmpty())
        return;
    context_.favourites.eliminar_favoritos(room, context_.master());
    context_.showFavourites();
}

} // namespace quokka
