// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rooms/MasterList.h"
#include "rooms/RoomEntry.h"

#include <QByteArray>
#include <optional>

namespace quokka {

// The answers of the directory host and of a master, read leniently: members the client does not
// use are ignored, and so are elements it cannot use (not an object, no usable name or host).
// A body that is not a JSON array gives nothing, so the caller keeps what it had.

// masters.json: elements need a non-empty `name` and `master` text.
std::optional<MasterList> parseMasterList(const QByteArray& body);

// rooms4.json: elements need a `room` text that is not blank; `country` and `type` default to
// empty. A country is kept in lower case whatever case the master sent.
std::optional<RoomList> parseRoomList(const QByteArray& body);

} // namespace quokka
