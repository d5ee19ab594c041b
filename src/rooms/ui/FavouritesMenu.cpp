// SPDX-License-Identifier: GPL-3.0-or-later
#include "rooms/ui/FavouritesMenu.h"

#include "rooms/RoomChoices.h"
#include "rooms/FavouriteRooms.h"

#include <QComboBox>
#include <QMenu>

namespace quokka {

// Offers two fixed actions on the room shown in the room box and decides at the click whether each
// applies. Both stay enabled in the menu: adding does nothing while the favourites entry is
// chosen, and removing does nothing unless it is. The box texts and the master are read at each
// call, so no choice is cached between opening the menu and using it.
FavouritesMenu::FavouritesMenu(Context context, QObject* parent)
    : QObject(parent), context_(std::move(context)), menu_(std::make_unique<QMenu>())
{
    // The same labels in every interface language.
    menu_->addAction(QStringLiteral("Agregar a Favoritos"), this, &FavouritesMenu::addToFavourites);
    menu_->addAction(QStringLiteral("Eliminar de Favoritos"), this, &FavouritesMenu::removeFromFavourites);
}

FavouritesMenu::~FavouritesMenu() = default;

void FavouritesMenu::openAt(const QPoint& globalPos)
{
    if (context_.roomChooser.currentText().isEmpty())
        return;
    menu_->popup(globalPos);
}

QString FavouritesMenu::roomToStore() const
{
    const QString room = context_.roomChooser.currentText().trimmed();
    // An empty result makes both callers do nothing, so this room is neither added nor removed.
    if (room == QLatin1String(kDevtestRoom))
        return {};
    return room;
}

bool FavouritesMenu::favouritesShown() const
{
    return context_.countryChooser.currentText() == context_.favouritesEntry;
}

void FavouritesMenu::addToFavourites()
{
    if (favouritesShown())
        return;
    const QString room = roomToStore();
    if (!room.isEmpty())
        context_.favourites.addFavourite(room, context_.master());
}

void FavouritesMenu::removeFromFavourites()
{
    if (!favouritesShown())
        return;
    const QString room = roomToStore();
    if (room.isEmpty())
        return;
    context_.favourites.removeFavourite(room, context_.master());
    // The box is listing the favourites at this point, so it is refilled to reflect the removal.
    context_.showFavourites();
}

} // namespace quokka
