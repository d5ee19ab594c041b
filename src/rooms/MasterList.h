// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rooms/DirectoryPrivileges.h"

#include <QList>
#include <QString>

namespace quokka {

// One master (voice server) of the network's directory: the name the operator picks and the
// host the client connects to.
struct MasterEntry {
    QString name;
    QString master;

    bool operator==(const MasterEntry&) const = default;
};

using MasterList = QList<MasterEntry>;

// masterHostFor: the host of the first entry called `name`, or empty.
QString masterHostFor(const MasterList& masters, const QString& name);

// The name of the first entry whose host is `server`, or empty (the server chooser then keeps
// what it shows).
QString masterNameFor(const MasterList& masters, const QString& server);

// The masters offered in the server chooser to `callsign`, in list order: everything but the
// hidden master, which only the developer callsigns see.
MasterList visibleMasters(const MasterList& masters, const QString& callsign, const DirectoryPrivileges& privileges);

} // namespace quokka
